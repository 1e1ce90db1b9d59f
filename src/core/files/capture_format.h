#pragma once
// Which kind of capture file a file is. Reading goes by the file's first bytes (its magic
// number), so a pcap file named ".cap" or ".crv" is still read as pcap; writing goes by the
// name's extension, and a name whose extension is not one of ours is refused rather than guessed.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace corvane {

enum class CaptureFileKind { Session, Pcap, PcapNg };

// The kind of a file starting with head (its first 4 bytes or more): classic pcap in either byte
// order with microsecond or nanosecond times, pcapng, and otherwise a session file (which has no
// magic number of its own).
CaptureFileKind sniffCaptureFileKind(std::span<const std::uint8_t> head);

// The kind of the file at path by its first bytes; a file that cannot be read is taken for a
// session file, whose reader then says why it cannot be read.
CaptureFileKind sniffCaptureFile(const std::string& path);

// The kind that a file of this name is written as: ".crv", ".pcap" or ".pcapng" in any case; a
// name ending in ".part" (a file still being written) by the name before it. Nothing for any
// other name.
std::optional<CaptureFileKind> outputFileKind(std::string_view path);

// "cannot write NAME: its extension is not one of .crv (session file), .pcap or .pcapng"
std::string unknownOutputExtensionText(std::string_view path);

}  // namespace corvane

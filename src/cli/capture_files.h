#pragma once
// Capture file kinds by extension, and the warnings of pcap reads and writes.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/pcap_file.h"

namespace corvane::cli {

// ".pcap" and ".pcapng" (any case) are pcap files; every other name is a session file.
enum class CaptureFileKind { Session, Pcap, PcapNg };
CaptureFileKind captureFileKind(std::string_view path);

// Prints, on stderr, how many frames were cut to 1514 bytes or held more than the file's snapshot
// length, and why a read ended early (when it did).
void reportPcapWarnings(const PcapReadResult& result);

}  // namespace corvane::cli

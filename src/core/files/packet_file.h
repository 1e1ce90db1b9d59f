#pragma once
// Packet files: the raw bytes of one frame and nothing else; the file's size is the frame's
// length. A frame read from one has no time (year 0).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace corvane {

// The whole file; nothing when it cannot be opened or read, or holds no byte.
std::optional<std::vector<std::uint8_t>> readPacketFile(const std::string& path);
// Creates path (replacing it) and writes the bytes. False when the file cannot be created or the
// bytes did not all reach it (a full disk is not a saved packet).
bool writePacketFile(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace corvane

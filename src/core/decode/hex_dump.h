#pragma once
// The hex dump of raw bytes: an offset column, sixteen bytes a line in upper-case hex with an
// extra space after the eighth, and an ASCII column at column 57; lines end in "\r\n" and the
// dump ends with two empty lines. And the dump header that precedes each frame in files.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace corvane {

// The character shown for a byte in the dump's ASCII column and the hex editor's character column:
// itself from '"' (0x22) to '|' (0x7C); everything else, the space, '!', '}' and '~' included, as '.'.
constexpr char hexDisplayChar(std::uint8_t byte) { return byte >= 0x22 && byte <= 0x7C ? static_cast<char>(byte) : '.'; }

// Appends the hex dump of bytes to out (any count, 0 included).
void appendHexDump(std::string& out, std::span<const std::uint8_t> bytes);

// Appends the "- - - ... Frame N - - - ..." line with its three empty lines, then the
// "ADDR  HEX ... ASCII" column header.
void appendDumpHeader(std::string& out, std::uint32_t frameNumber);

// The character count of appendHexDump for n bytes (lets callers reserve exactly).
std::size_t hexDumpSize(std::size_t n);

}  // namespace corvane

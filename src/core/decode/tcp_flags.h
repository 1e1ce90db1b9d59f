#pragma once
// The text of a TCP flags byte, in the page form (" ACK + SYN ") and the record form ("ACK+SYN").
#include <cstddef>
#include <cstdint>

namespace corvane {

inline constexpr std::size_t kTcpFlagTextMax = 36;

// Writes the text into out (room for kTcpFlagTextMax characters) and returns its length. The
// page form joins " ACK +", " SYN +", ...; the record form "ACK+", "SYN+", ...; both in the order
// ACK, SYN, FIN, RST, PSH, URG, and drop a final "+" from a text longer than 3 characters.
// Bits 0x40 and 0x80 are not shown.
std::size_t tcpFlagText(std::uint8_t flags, bool pageForm, char* out);

}  // namespace corvane

#pragma once
// The ICMP echo request the probe sends, and the Internet checksum.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "util/internet_checksum.h"

namespace corvane {

inline constexpr std::size_t kEchoRequestSize = 45;
using EchoRequest = std::array<std::uint8_t, kEchoRequestSize>;

// Type 8, code 0, checksum, identifier and sequence number (both little-endian), a zero byte,
// the millisecond clock (little-endian) and the 32 pattern bytes 0x20..0x3F.
EchoRequest buildEchoRequest(std::uint16_t identifier, std::uint16_t sequence, std::uint32_t clockMs);

}  // namespace corvane

#pragma once
// The Internet checksum of IP, ICMP, UDP and TCP.
#include <cstdint>
#include <span>

namespace corvane {

// One's-complement sum of the bytes as 16-bit words in wire order (an odd last byte padded with a
// zero behind it), added to initial (a pseudo-header's sum, say), carries folded back,
// complemented. The result is the value to store big-endian at the checksum field. Two folds are
// enough for any IP datagram: its words and a pseudo-header sum stay below 2^32.
inline std::uint16_t internetChecksum(std::span<const std::uint8_t> bytes, std::uint32_t initial = 0) {
    std::uint32_t sum = initial;
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) sum += (std::uint32_t{bytes[i]} << 8) | bytes[i + 1];
    if (i < bytes.size()) sum += std::uint32_t{bytes[i]} << 8;
    sum = (sum >> 16) + (sum & 0xFFFF);
    sum = (sum >> 16) + (sum & 0xFFFF);
    return static_cast<std::uint16_t>(~sum & 0xFFFF);
}

}  // namespace corvane

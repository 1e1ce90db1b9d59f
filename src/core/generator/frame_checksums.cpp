#include "generator/frame_checksums.h"

#include <cstddef>

namespace corvane {

namespace {

std::uint16_t be16(std::span<const std::uint8_t> f, std::size_t at) {
    return static_cast<std::uint16_t>(f[at] << 8 | f[at + 1]);
}

void putBe16(std::span<std::uint8_t> f, std::size_t at, std::uint16_t v) {
    f[at] = static_cast<std::uint8_t>(v >> 8);
    f[at + 1] = static_cast<std::uint8_t>(v);
}

// One's-complement sum of 16-bit words; an odd last byte is padded with zero.
std::uint32_t sumWords(std::span<const std::uint8_t> bytes, std::uint32_t sum = 0) {
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) sum += static_cast<std::uint32_t>(bytes[i] << 8 | bytes[i + 1]);
    if (i < bytes.size()) sum += static_cast<std::uint32_t>(bytes[i] << 8);
    return sum;
}

std::uint16_t fold(std::uint32_t sum) {
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

constexpr std::uint8_t kIcmp = 1, kTcp = 6, kUdp = 17;

}  // namespace

ChecksumsFilled recomputeChecksums(std::span<std::uint8_t> frame) {
    ChecksumsFilled filled;
    if (frame.size() < 14) return filled;
    std::size_t ip = 14;
    std::uint16_t type = be16(frame, 12);
    if (type <= 1500) {
        if (frame.size() < 22) return filled;
        ip = 22;
        type = be16(frame, 20);
    }
    if (type != 0x0800 || frame.size() < ip + 20) return filled;
    if ((frame[ip] >> 4) != 4) return filled;
    const std::size_t headerLength = 4u * (frame[ip] & 0x0F);
    if (headerLength < 20 || frame.size() < ip + headerLength) return filled;

    const auto header = frame.subspan(ip, headerLength);
    putBe16(header, 10, 0);
    putBe16(header, 10, fold(sumWords(header)));
    filled.ipv4Header = true;

    const std::size_t totalLength = be16(header, 2);
    const bool fragment = (be16(header, 6) & 0x3FFF) != 0;  // more fragments, or an offset
    if (fragment || totalLength < headerLength || frame.size() < ip + totalLength) return filled;
    const auto segment = frame.subspan(ip + headerLength, totalLength - headerLength);
    const std::uint8_t protocol = header[9];

    std::size_t at = 0;
    if (protocol == kTcp && segment.size() >= 20) at = 16;
    else if (protocol == kUdp && segment.size() >= 8) at = 6;
    else if (protocol == kIcmp && segment.size() >= 4) at = 2;
    else return filled;

    putBe16(segment, at, 0);
    std::uint32_t sum = 0;
    if (protocol != kIcmp) {  // the pseudo-header: addresses, protocol and segment length
        sum = sumWords(header.subspan(12, 8));
        sum += protocol;
        sum += static_cast<std::uint32_t>(segment.size());
    }
    std::uint16_t checksum = fold(sumWords(segment, sum));
    if (protocol == kUdp && checksum == 0) checksum = 0xFFFF;  // 0 would mean "no checksum"
    putBe16(segment, at, checksum);
    filled.transport = true;
    return filled;
}

}  // namespace corvane

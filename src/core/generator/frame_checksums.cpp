#include "generator/frame_checksums.h"

#include <cstddef>

#include "capture/dispatcher.h"
#include "util/byte_reader.h"
#include "util/internet_checksum.h"

namespace corvane {

namespace {

void putBe16(std::span<std::uint8_t> f, std::size_t at, std::uint16_t v) {
    f[at] = static_cast<std::uint8_t>(v >> 8);
    f[at + 1] = static_cast<std::uint8_t>(v);
}

constexpr std::uint8_t kIcmp = 1, kTcp = 6, kUdp = 17;

}  // namespace

ChecksumsFilled recomputeChecksums(std::span<std::uint8_t> frame) {
    ChecksumsFilled filled;
    const FrameKind kind = frameKind(frame);
    const std::size_t ip = kind.payloadOffset;
    if (kind.frameType != 0x0800 || frame.size() < ip + 20) return filled;
    if ((frame[ip] >> 4) != 4) return filled;
    const std::size_t headerLength = 4u * (frame[ip] & 0x0F);
    if (headerLength < 20 || frame.size() < ip + headerLength) return filled;

    const auto header = frame.subspan(ip, headerLength);
    putBe16(header, 10, 0);
    putBe16(header, 10, internetChecksum(header));
    filled.ipv4Header = true;

    const ByteReader fields(header);
    const std::size_t totalLength = fields.be16(2);
    const bool fragment = (fields.be16(6) & 0x3FFF) != 0;  // more fragments, or an offset
    if (fragment || totalLength < headerLength || frame.size() < ip + totalLength) return filled;
    const auto segment = frame.subspan(ip + headerLength, totalLength - headerLength);
    const std::uint8_t protocol = header[9];

    std::size_t at = 0;
    if (protocol == kTcp && segment.size() >= 20) at = 16;
    else if (protocol == kUdp && segment.size() >= 8) at = 6;
    else if (protocol == kIcmp && segment.size() >= 4) at = 2;
    else return filled;

    putBe16(segment, at, 0);
    std::uint32_t pseudoHeader = 0;
    if (protocol != kIcmp) {  // the addresses, protocol and segment length
        const ByteReader addresses(header.subspan(12, 8));
        for (std::size_t i = 0; i < 8; i += 2) pseudoHeader += addresses.be16(i);
        pseudoHeader += protocol;
        pseudoHeader += static_cast<std::uint32_t>(segment.size());
    }
    std::uint16_t checksum = internetChecksum(segment, pseudoHeader);
    if (protocol == kUdp && checksum == 0) checksum = 0xFFFF;  // 0 would mean "no checksum"
    putBe16(segment, at, checksum);
    filled.transport = true;
    return filled;
}

}  // namespace corvane

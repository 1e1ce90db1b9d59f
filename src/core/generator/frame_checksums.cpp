#include "generator/frame_checksums.h"

#include <cstddef>

#include "proto/decoded_frame.h"
#include "util/internet_checksum.h"

namespace corvane {

namespace {

void putBe16(std::span<std::uint8_t> f, std::size_t at, std::uint16_t v) {
    f[at] = static_cast<std::uint8_t>(v >> 8);
    f[at + 1] = static_cast<std::uint8_t>(v);
}

// The checksum field of the segment of protocol when the segment is long enough to hold it, else
// nothing.
bool transportChecksumField(IpProtocol protocol, std::size_t segmentSize, std::size_t& field) {
    switch (protocol) {
        case IpProtocol::Tcp:
            field = TcpHeader::kChecksumField;
            return segmentSize >= TcpHeader::kSize;
        case IpProtocol::Udp:
            field = UdpHeader::kChecksumField;
            return segmentSize >= UdpHeader::kSize;
        case IpProtocol::Icmp:
            field = IcmpHeader::kChecksumField;
            return segmentSize >= IcmpHeader::kChecksummedMinimum;
        default:
            return false;
    }
}

}  // namespace

ChecksumsFilled recomputeChecksums(std::span<std::uint8_t> frame) {
    ChecksumsFilled filled;
    const DecodedFrame d = decodeFrame(frame);
    if (d.network() != NetworkLayer::Ipv4) return filled;
    const Ipv4Header ip = d.ip();
    if (ip.version() != 4) return filled;
    const std::size_t headerLength = ip.headerLength();
    if (headerLength < Ipv4Header::kSize || !ip.covers(headerLength)) return filled;

    const auto header = frame.subspan(ip.offset(), headerLength);
    putBe16(header, Ipv4Header::kChecksumField, 0);
    putBe16(header, Ipv4Header::kChecksumField, internetChecksum(header));
    filled.ipv4Header = true;

    const std::size_t totalLength = ip.totalLength();
    if (ip.isFragment() || totalLength < headerLength || !ip.covers(totalLength)) return filled;
    const auto segment = frame.subspan(ip.transportOffset(), totalLength - headerLength);
    const auto protocol = static_cast<IpProtocol>(ip.protocol());

    std::size_t at = 0;
    if (!transportChecksumField(protocol, segment.size(), at)) return filled;

    putBe16(segment, at, 0);
    std::uint32_t pseudoHeader = 0;
    if (protocol != IpProtocol::Icmp) {  // the addresses, protocol and segment length
        const std::uint32_t source = ip.source(), destination = ip.destination();
        pseudoHeader += (source >> 16) + (source & 0xFFFF) + (destination >> 16) + (destination & 0xFFFF);
        pseudoHeader += ip.protocol();
        pseudoHeader += static_cast<std::uint32_t>(segment.size());
    }
    std::uint16_t checksum = internetChecksum(segment, pseudoHeader);
    if (protocol == IpProtocol::Udp && checksum == 0) checksum = 0xFFFF;  // 0 would mean "no checksum"
    putBe16(segment, at, checksum);
    filled.transport = true;
    return filled;
}

}  // namespace corvane

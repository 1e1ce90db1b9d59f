#pragma once
// A frame read once: its link layout, frame type and where its network and transport headers
// start, and which of the layers the program shows lie wholly inside it. The packet page, the XML
// record, the row summary, rule matching and checksum recomputation all work from this one
// reading; the views read their fields on demand, each through the frame's ByteReader.
#include <cstdint>
#include <span>

#include "proto/arp_header.h"
#include "proto/esp_header.h"
#include "proto/ethernet_header.h"
#include "proto/icmp_header.h"
#include "proto/igmp_header.h"
#include "proto/ipv4_header.h"
#include "proto/protocol_numbers.h"
#include "proto/tcp_header.h"
#include "proto/udp_header.h"
#include "util/byte_reader.h"

namespace corvane {

// The network header, when the frame type is one the program decodes and the whole header (ARP
// and RARP 28 bytes, IPv4 20) lies inside the frame.
enum class NetworkLayer : std::uint8_t { None, Arp, Rarp, Ipv4 };
// The transport header of an IPv4 network layer, when its protocol is one the program decodes and
// every field shown of it lies inside the frame (UDP, ICMP and IGMP 8 bytes, TCP 20, ESP 22).
enum class TransportLayer : std::uint8_t { None, Udp, Tcp, Icmp, Igmp, Esp };

struct DecodedFrame {
    ByteReader bytes;
    std::uint16_t frameType = 0;
    std::uint32_t payloadOffset = EthernetHeader::kEthernet2Size;
    std::uint32_t transportOffset = EthernetHeader::kEthernet2Size;  // behind the IPv4 header's length

    constexpr EthernetHeader link() const { return EthernetHeader(bytes); }
    constexpr Ipv4Header ip() const { return {bytes, payloadOffset}; }
    constexpr ArpHeader arp() const { return {bytes, payloadOffset}; }
    constexpr TcpHeader tcp() const { return {bytes, transportOffset}; }
    constexpr UdpHeader udp() const { return {bytes, transportOffset}; }
    constexpr IcmpHeader icmp() const { return {bytes, transportOffset}; }
    constexpr IgmpHeader igmp() const { return {bytes, transportOffset}; }
    constexpr EspHeader esp() const { return {bytes, transportOffset}; }

    constexpr bool isIpv4() const { return frameType == EtherType::Ipv4; }
    constexpr bool isArp() const { return frameType == EtherType::Arp; }
    constexpr bool isRarp() const { return frameType == EtherType::Rarp; }

    // The whole link header lies inside the frame.
    constexpr bool linkWhole() const { return bytes.has(0, payloadOffset); }

    constexpr NetworkLayer network() const {
        if (isIpv4()) return ip().whole() ? NetworkLayer::Ipv4 : NetworkLayer::None;
        if (isArp()) return arp().whole() ? NetworkLayer::Arp : NetworkLayer::None;
        if (isRarp()) return arp().whole() ? NetworkLayer::Rarp : NetworkLayer::None;
        return NetworkLayer::None;
    }

    // Every fragment, first or not, is read as having its transport header at the transport offset.
    constexpr TransportLayer transport() const {
        if (network() != NetworkLayer::Ipv4) return TransportLayer::None;
        switch (static_cast<IpProtocol>(ip().protocol())) {
            case IpProtocol::Udp:
                return udp().whole() ? TransportLayer::Udp : TransportLayer::None;
            case IpProtocol::Tcp:
                return tcp().whole() ? TransportLayer::Tcp : TransportLayer::None;
            case IpProtocol::Icmp:
                return icmp().whole() ? TransportLayer::Icmp : TransportLayer::None;
            case IpProtocol::Igmp:
                return igmp().whole() ? TransportLayer::Igmp : TransportLayer::None;
            case IpProtocol::Esp:
                return esp().whole() ? TransportLayer::Esp : TransportLayer::None;
        }
        return TransportLayer::None;
    }
};

// With the frame type and payload offset already found (by the dispatcher). Inline: rule matching
// decodes every frame it sees.
constexpr DecodedFrame decodeFrame(std::span<const std::uint8_t> frame, std::uint16_t frameType,
                                   std::size_t payloadOffset) {
    DecodedFrame d;
    d.bytes = ByteReader(frame);
    d.frameType = frameType;
    d.payloadOffset = static_cast<std::uint32_t>(payloadOffset);
    d.transportOffset = static_cast<std::uint32_t>(d.ip().transportOffset());
    return d;
}

// Reads the link layout from the frame's own bytes (a frame too short for the word at offset 12
// reads as 802.3 of frame type 0).
constexpr DecodedFrame decodeFrame(std::span<const std::uint8_t> frame) {
    const EthernetHeader link{ByteReader(frame)};
    return decodeFrame(frame, link.frameType(), link.size());
}

}  // namespace corvane

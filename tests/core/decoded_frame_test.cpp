#include "proto/decoded_frame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>
#include <vector>

#include "decode/port_table.h"

namespace corvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A frame type, an IP protocol number and a port-table protocol are three different things.
static_assert(!std::is_convertible_v<IpProtocol, PortProtocol>);
static_assert(!std::is_convertible_v<std::uint8_t, PortProtocol>);
static_assert(!std::is_convertible_v<std::uint8_t, IpProtocol>);
static_assert(!std::is_convertible_v<EtherType, IpProtocol>);

// 12 address bytes, the word at 12, then filler up to size bytes; the IPv4 header (when there is
// one) gets header-length field ihl and protocol at their places behind payload offset p.
Bytes frame(std::uint16_t word12, std::size_t size, std::size_t p = 14, std::uint8_t ihl = 5,
            std::uint8_t protocol = 17, std::uint16_t snapType = 0) {
    Bytes f(size > 22 ? size : 22, 0x00);
    f[12] = static_cast<std::uint8_t>(word12 >> 8);
    f[13] = static_cast<std::uint8_t>(word12);
    f[20] = static_cast<std::uint8_t>(snapType >> 8);
    f[21] = static_cast<std::uint8_t>(snapType);
    if (f.size() > p + 9) {
        f[p] = static_cast<std::uint8_t>(0x40 | ihl);
        f[p + 9] = protocol;
    }
    f.resize(size);
    return f;
}

TEST(DecodedFrame, LayoutOffsetsAndWholeLayers) {
    struct Case {
        const char* what;
        Bytes bytes;
        std::uint16_t frameType;
        std::uint32_t payloadOffset, transportOffset;
        bool linkWhole;
        NetworkLayer network;
        TransportLayer transport;
    } cases[] = {
        {"empty", {}, 0, 22, 22, false, NetworkLayer::None, TransportLayer::None},
        {"13 bytes: no word at 12", frame(0x0800, 13), 0, 22, 22, false, NetworkLayer::None, TransportLayer::None},
        {"Ethernet II header only", frame(0x0800, 14), 0x0800, 14, 14, true, NetworkLayer::None, TransportLayer::None},
        {"1500 is an 802.3 length", frame(1500, 40, 22, 5, 17, 0x86DD), 0x86DD, 22, 42, true, NetworkLayer::None,
         TransportLayer::None},
        {"1501 is a frame type", frame(1501, 40), 1501, 14, 34, true, NetworkLayer::None, TransportLayer::None},
        {"802.3 cut inside SNAP", frame(0x0030, 21), 0, 22, 22, false, NetworkLayer::None, TransportLayer::None},
        {"IPv4 UDP", frame(0x0800, 42), 0x0800, 14, 34, true, NetworkLayer::Ipv4, TransportLayer::Udp},
        {"IPv4 19 bytes", frame(0x0800, 33), 0x0800, 14, 34, true, NetworkLayer::None, TransportLayer::None},
        {"IHL 6 moves the transport", frame(0x0800, 46, 14, 6), 0x0800, 14, 38, true, NetworkLayer::Ipv4,
         TransportLayer::Udp},
        {"IHL 0 reads the IP header as UDP", frame(0x0800, 34, 14, 0), 0x0800, 14, 14, true, NetworkLayer::Ipv4,
         TransportLayer::Udp},
        {"UDP cut at 7 bytes", frame(0x0800, 41), 0x0800, 14, 34, true, NetworkLayer::Ipv4, TransportLayer::None},
        {"TCP 20 bytes", frame(0x0800, 54, 14, 5, 6), 0x0800, 14, 34, true, NetworkLayer::Ipv4, TransportLayer::Tcp},
        {"TCP 19 bytes", frame(0x0800, 53, 14, 5, 6), 0x0800, 14, 34, true, NetworkLayer::Ipv4, TransportLayer::None},
        {"ICMP", frame(0x0800, 42, 14, 5, 1), 0x0800, 14, 34, true, NetworkLayer::Ipv4, TransportLayer::Icmp},
        {"IGMP", frame(0x0800, 42, 14, 5, 2), 0x0800, 14, 34, true, NetworkLayer::Ipv4, TransportLayer::Igmp},
        {"ESP 22 bytes", frame(0x0800, 56, 14, 5, 50), 0x0800, 14, 34, true, NetworkLayer::Ipv4, TransportLayer::Esp},
        {"ESP 21 bytes", frame(0x0800, 55, 14, 5, 50), 0x0800, 14, 34, true, NetworkLayer::Ipv4, TransportLayer::None},
        {"other protocol", frame(0x0800, 60, 14, 5, 89), 0x0800, 14, 34, true, NetworkLayer::Ipv4,
         TransportLayer::None},
        {"ARP 28 bytes", frame(0x0806, 42), 0x0806, 14, 34, true, NetworkLayer::Arp, TransportLayer::None},
        {"ARP 27 bytes", frame(0x0806, 41), 0x0806, 14, 34, true, NetworkLayer::None, TransportLayer::None},
        {"RARP", frame(0x8035, 42), 0x8035, 14, 34, true, NetworkLayer::Rarp, TransportLayer::None},
        {"SNAP IPv4", frame(0x0030, 50, 22, 5, 17, 0x0800), 0x0800, 22, 42, true, NetworkLayer::Ipv4,
         TransportLayer::Udp},
        {"SNAP ARP", frame(0x0030, 50, 22, 5, 17, 0x0806), 0x0806, 22, 42, true, NetworkLayer::Arp,
         TransportLayer::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DecodedFrame d = decodeFrame(c.bytes);
        EXPECT_EQ(d.frameType, c.frameType);
        EXPECT_EQ(d.payloadOffset, c.payloadOffset);
        EXPECT_EQ(d.transportOffset, c.transportOffset);
        EXPECT_EQ(d.linkWhole(), c.linkWhole);
        EXPECT_EQ(d.network(), c.network);
        EXPECT_EQ(d.transport(), c.transport);
    }
}

TEST(DecodedFrame, FieldsPastTheEndReadAsZeroAndAreReportedMissing) {
    // An IPv4 frame cut after the source address: the destination and the ports are missing.
    Bytes f = frame(0x0800, 30, 14, 5, 6);
    f[26] = 192, f[27] = 168, f[28] = 0, f[29] = 1;
    const DecodedFrame d = decodeFrame(f);
    EXPECT_TRUE(d.ip().hasSource());
    EXPECT_EQ(d.ip().source(), 0xC0A80001u);
    EXPECT_FALSE(d.ip().hasDestination());
    EXPECT_EQ(d.ip().destination(), 0u);
    EXPECT_FALSE(d.tcp().hasPorts());
    EXPECT_EQ(d.tcp().sourcePort(), 0u);
    EXPECT_EQ(d.link().source(), (HardwareAddress{0, 0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace corvane

// The frame summary: source, destination, type and info of every kind of frame, and frames that
// end before the fields the classifier wants.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "capture/dispatcher.h"
#include "capture/frame_summary.h"
#include "decode/port_table.h"

namespace corvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

const Bytes kDst = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
const Bytes kSrc = {0xAA, 0xBB, 0xCC, 0x0D, 0xEE, 0xFF};

void append(Bytes& to, std::initializer_list<int> bytes) {
    for (int b : bytes) to.push_back(static_cast<std::uint8_t>(b));
}
void appendBe16(Bytes& to, unsigned v) { append(to, {int(v >> 8), int(v & 0xFF)}); }

Bytes ethernet(unsigned type, const Bytes& payload) {
    Bytes f = kDst;
    std::copy(kSrc.begin(), kSrc.end(), std::back_inserter(f));
    appendBe16(f, type);
    std::copy(payload.begin(), payload.end(), std::back_inserter(f));
    return f;
}

// 802.3 with an LLC header (DSAP, SSAP, control) and a SNAP header whose type is snapType.
Bytes ieee8023(int dsap, int ssap, unsigned snapType, const Bytes& payload) {
    Bytes f = kDst;
    std::copy(kSrc.begin(), kSrc.end(), std::back_inserter(f));
    appendBe16(f, static_cast<unsigned>(8 + payload.size()));
    append(f, {dsap, ssap, 0x03, 0, 0, 0});
    appendBe16(f, snapType);
    std::copy(payload.begin(), payload.end(), std::back_inserter(f));
    return f;
}

// An IPv4 header from 10.0.0.1 to 192.168.1.20 with ihl words, followed by transport bytes.
Bytes ipv4(int protocol, const Bytes& transport, int ihl = 5) {
    const std::uint8_t head[20] = {static_cast<std::uint8_t>(0x40 | ihl), 0, 0, 0, 0, 0, 0, 0, 64,
                                   static_cast<std::uint8_t>(protocol), 0, 0, 10, 0, 0, 1, 192, 168, 1, 20};
    const std::size_t headerSize = 4 * static_cast<std::size_t>(ihl);
    Bytes ip(head, head + std::min<std::size_t>(headerSize, sizeof head));
    while (ip.size() < headerSize) ip.push_back(0);
    std::copy(transport.begin(), transport.end(), std::back_inserter(ip));
    return ip;
}

Bytes ports(unsigned source, unsigned destination) {
    Bytes t;
    appendBe16(t, source);
    appendBe16(t, destination);
    t.resize(20, 0);
    return t;
}

// ARP/RARP body: sender 02:00:5E:10:00:01 / 192.168.0.7, target 00:00:00:00:00:00 / 192.168.0.1.
Bytes arp(unsigned operation) {
    Bytes a = {0, 1, 8, 0, 6, 4};
    appendBe16(a, operation);
    append(a, {0x02, 0x00, 0x5E, 0x10, 0x00, 0x01, 192, 168, 0, 7, 0, 0, 0, 0, 0, 0, 192, 168, 0, 1});
    return a;
}

Bytes padded(Bytes f, std::size_t to = 60) {
    if (f.size() < to) f.resize(to, 0);
    return f;
}

Bytes cut(const Bytes& f, std::size_t to) { return Bytes(f.begin(), f.begin() + static_cast<std::ptrdiff_t>(to)); }

struct Expected {
    std::string source, destination, type, info;
};

PacketSummary summarise(const Bytes& frame, const PortTable& table) {
    const FrameKind kind = frameKind(frame);
    PacketSummary s = PacketSummary::initial();
    summariseFrame(kind.frameType, frame, kind.payloadOffset, table, s);
    return s;
}

void expectSummary(const PacketSummary& s, const Expected& e) {
    EXPECT_EQ(s.source.view(), e.source);
    EXPECT_EQ(s.destination.view(), e.destination);
    EXPECT_EQ(s.type.view(), e.type);
    EXPECT_EQ(s.info.view(), e.info);
}

struct Case {
    const char* name;
    Bytes frame;
    Expected expected;
};

const char* kHwSrc = "AA:BB:CC:0D:EE:FF";
const char* kHwDst = "00:1A:2B:3C:4D:5E";

std::vector<Case> cases() {
    const char* a = "10.0.0.1";
    const char* b = "192.168.1.20";
    return {
        {"tcp destination label", padded(ethernet(0x0800, ipv4(6, ports(1028, 80)))), {a, b, "tcp", "http"}},
        {"tcp source label wins", padded(ethernet(0x0800, ipv4(6, ports(80, 25)))), {a, b, "tcp", "http"}},
        {"udp destination label", padded(ethernet(0x0800, ipv4(17, ports(1028, 53)))), {a, b, "udp", "dns"}},
        {"label is per protocol", padded(ethernet(0x0800, ipv4(6, ports(1028, 53)))), {a, b, "tcp", "port: 1028 --> 53"}},
        {"no label: port pair", padded(ethernet(0x0800, ipv4(17, ports(65535, 0)))), {a, b, "udp", "port: 65535 --> 0"}},
        {"24-byte ip header", padded(ethernet(0x0800, ipv4(6, ports(1028, 80), 6))), {a, b, "tcp", "http"}},
        {"icmp echo request", padded(ethernet(0x0800, ipv4(1, {8, 0}))), {a, b, "icmp", "echo request"}},
        {"icmp 3", padded(ethernet(0x0800, ipv4(1, {3, 1}))), {a, b, "icmp", "destination unreachable"}},
        {"icmp 16", padded(ethernet(0x0800, ipv4(1, {16, 0}))), {a, b, "icmp", "information reply"}},
        {"icmp 1 has an empty name", padded(ethernet(0x0800, ipv4(1, {1, 0}))), {a, b, "icmp", ""}},
        {"icmp 17 has no name", padded(ethernet(0x0800, ipv4(1, {17, 0}))), {a, b, "icmp", ""}},
        {"igmp", padded(ethernet(0x0800, ipv4(2, {0x11, 0}))), {a, b, "igmp", ""}},
        {"other ip protocol", padded(ethernet(0x0800, ipv4(50, {}))), {a, b, "Unknown", ""}},
        {"arp request", padded(ethernet(0x0806, arp(1))), {"192.168.0.7", "Broadcast", "arp req.", "192.168.0.1 = ?"}},
        {"arp reply", padded(ethernet(0x0806, arp(2))), {"192.168.0.7", "192.168.0.1", "arp resp.", "02:00:5E:10:00:01"}},
        {"arp other operation", padded(ethernet(0x0806, arp(3))), {"192.168.0.7", "", "Unknown", ""}},
        {"rarp request", padded(ethernet(0x8035, arp(3))),
         {"02:00:5E:10:00:01 = ?", "Broadcast", "rarp req.", "02:00:5E:10:00:01 = ?"}},
        {"rarp reply", padded(ethernet(0x8035, arp(4))), {"02:00:5E:10:00:01 = ?", "192.168.0.1", "rarp resp.", "192.168.0.1"}},
        {"rarp other operation", padded(ethernet(0x8035, arp(1))), {"02:00:5E:10:00:01 = ?", "", "Unknown", ""}},
        {"ipv6 is a plain ethernet II frame", padded(ethernet(0x86DD, {})), {kHwSrc, kHwDst, "ethernet_II frame", "type = 0x86dd"}},
        {"1501 is ethernet II", padded(ethernet(1501, {})), {kHwSrc, kHwDst, "ethernet_II frame", "type = 0x05dd"}},
        {"802.3 frame", padded(ieee8023(0xE0, 0xE0, 0x1234, {})), {kHwSrc, kHwDst, "802.3 frame", "type = 0x1234"}},
        {"802.3 mixed saps", padded(ieee8023(0xF0, 0xFF, 0x0001, {})), {kHwSrc, kHwDst, "802.3 frame", "type = 0x0001"}},
        {"netbeui", padded(ieee8023(0xF0, 0xF0, 0x00AB, {})), {kHwSrc, kHwDst, "netbeui", "type = 0x00ab"}},
        {"novell", padded(ieee8023(0xFF, 0xFF, 0x8137, {})), {kHwSrc, kHwDst, "ipx", "novell"}},
        {"snap carries ipv4", padded(ieee8023(0xAA, 0xAA, 0x0800, ipv4(17, ports(1028, 53)))), {a, b, "udp", "dns"}},
        {"snap carries arp", padded(ieee8023(0xAA, 0xAA, 0x0806, arp(2))),
         {"192.168.0.7", "192.168.0.1", "arp resp.", "02:00:5E:10:00:01"}},
    };
}

struct FrameSummaryTest : ::testing::Test {
    FrameSummaryTest() { setDefaultPortTable(table); }
    PortTable table;
};

TEST_F(FrameSummaryTest, EveryKindOfFrame) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        expectSummary(summarise(c.frame, table), c.expected);
    }
}

TEST_F(FrameSummaryTest, WordAt12Of1500Still8023) {
    // 1500 is a length: the frame type is read at 20 and the payload at 22.
    Bytes f = padded(ieee8023(0xE0, 0xE0, 0x4321, {}));
    f[12] = 1500 >> 8;
    f[13] = 1500 & 0xFF;
    const FrameKind kind = frameKind(f);
    EXPECT_EQ(kind.frameType, 0x4321);
    EXPECT_EQ(kind.payloadOffset, 22u);
    expectSummary(summarise(f, table), {kHwSrc, kHwDst, "802.3 frame", "type = 0x4321"});
}

TEST_F(FrameSummaryTest, UsesTheLiveTable) {
    const Bytes f = padded(ethernet(0x0800, ipv4(17, ports(1028, 53))));
    ASSERT_EQ(addPortEntry(table, 1028, "fifteen-chars-x", kPortUdp), PortEditResult::Added);
    EXPECT_EQ(summarise(f, table).info.view(), "fifteen-chars-x");
    PortTable empty;
    EXPECT_EQ(summarise(f, empty).info.view(), "port: 1028 --> 53");
}

TEST_F(FrameSummaryTest, FieldsBeyondTheFrameKeepTheirInitialTexts) {
    struct Short {
        const char* name;
        Bytes frame;
        Expected expected;
    };
    const std::vector<Short> shorts = {
        // A 60-byte IP header puts the ports at 74: past a 60-byte frame.
        {"tcp ports beyond", cut(ethernet(0x0800, ipv4(6, {}, 15)), 60), {"10.0.0.1", "192.168.1.20", "tcp", ""}},
        {"udp ports beyond", cut(padded(ethernet(0x0800, ipv4(17, {}))), 36),
         {"10.0.0.1", "192.168.1.20", "udp", ""}},
        {"icmp type beyond", ethernet(0x0800, ipv4(1, {})), {"10.0.0.1", "192.168.1.20", "icmp", ""}},
        // 802.3 ARP of 42 bytes: the target address (P+24 = 46) lies beyond.
        {"arp request target beyond", cut(ieee8023(0xAA, 0xAA, 0x0806, arp(1)), 42),
         {"192.168.0.7", "Broadcast", "arp req.", ""}},
        {"rarp reply target beyond", cut(ieee8023(0xAA, 0xAA, 0x8035, arp(4)), 42),
         {"02:00:5E:10:00:01 = ?", "", "rarp resp.", ""}},
    };
    for (const Short& c : shorts) {
        SCOPED_TRACE(c.name);
        expectSummary(summarise(c.frame, table), c.expected);
    }
}

// Cut every frame above at every length: each text is then either what the whole frame gives or
// its initial value, never something in between, and nothing outside the bytes is read (the
// prefixes are exact-size copies, so a sanitizer build catches any stray read).
TEST_F(FrameSummaryTest, EveryPrefixGivesWholeTextsOrInitialOnes) {
    const PacketSummary initial = PacketSummary::initial();
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const FrameKind kind = frameKind(c.frame);
        const PacketSummary whole = summarise(c.frame, table);
        for (std::size_t n = 0; n <= c.frame.size(); ++n) {
            const Bytes prefix = cut(c.frame, n);
            PacketSummary s = PacketSummary::initial();
            summariseFrame(kind.frameType, prefix, kind.payloadOffset, table, s);
            auto check = [&](auto got, auto full, auto init, const char* field) {
                EXPECT_TRUE(got == full || got == init) << field << " at length " << n << ": " << got;
            };
            check(s.source.view(), whole.source.view(), initial.source.view(), "source");
            check(s.destination.view(), whole.destination.view(), initial.destination.view(), "destination");
            check(s.type.view(), whole.type.view(), initial.type.view(), "type");
            check(s.info.view(), whole.info.view(), initial.info.view(), "info");
        }
    }
}

TEST(IcmpTypeName, NamesUpTo16) {
    EXPECT_STREQ(icmpTypeName(0), "echo reply");
    EXPECT_STREQ(icmpTypeName(7), "");
    EXPECT_STREQ(icmpTypeName(11), "time exceeded");
    EXPECT_STREQ(icmpTypeName(16), "information reply");
    EXPECT_EQ(icmpTypeName(17), nullptr);
    EXPECT_EQ(icmpTypeName(255), nullptr);
}

}  // namespace
}  // namespace corvane

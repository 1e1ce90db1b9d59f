// Rule matching: which rule lists, logs and counts a frame, header and content tests, the ARP path.
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>
#include <string>
#include <vector>

#include "app_state.h"
#include "capture/dispatcher.h"
#include "rules/matcher.h"
#include "rules/rule_parser.h"
#include "rules/trace.h"

namespace corvane {
namespace {

constexpr std::uint8_t kTcp = 6, kUdp = 17, kIcmp = 1;

struct FrameShape {
    std::uint8_t protocol = kTcp;
    std::uint32_t src = 0x0A000002, dst = 0x0A000001;
    std::uint16_t srcPort = 1025, dstPort = 80;
    std::uint8_t tcpFlags = 0x18;
    std::uint32_t seq = 1000, ack = 2000;
    std::uint8_t ttl = 64, tos = 0;
    std::uint16_t id = 0;
    std::uint8_t flagBits = 0;
    std::uint16_t fragOffset = 0;
    std::uint8_t icmpType = 8, icmpCode = 0;
    std::uint16_t icmpId = 0, icmpSeq = 0;
    std::string payload;
    bool llc = false;          // 802.3 with LLC and SNAP instead of Ethernet II
    std::size_t minimum = 60;  // padded with zeros to this length
    std::size_t cutTo = 0;     // when non-zero, the frame is cut to this length
};

void put16(std::vector<std::uint8_t>& f, std::size_t at, std::uint32_t v) {
    f[at] = static_cast<std::uint8_t>(v >> 8);
    f[at + 1] = static_cast<std::uint8_t>(v);
}
void put32(std::vector<std::uint8_t>& f, std::size_t at, std::uint32_t v) {
    put16(f, at, v >> 16);
    put16(f, at + 2, v);
}

std::vector<std::uint8_t> buildFrame(const FrameShape& s) {
    const std::size_t p = s.llc ? 22 : 14;
    const std::size_t transportLength = s.protocol == kTcp ? 20 : 8;
    const std::size_t total = 20 + transportLength + s.payload.size();
    std::vector<std::uint8_t> f(std::max(p + total, s.minimum), 0);
    if (s.llc) {
        put16(f, 12, static_cast<std::uint32_t>(f.size() - 14));
        f[14] = 0xAA, f[15] = 0xAA, f[16] = 0x03;
        put16(f, 20, 0x0800);
    } else {
        put16(f, 12, 0x0800);
    }
    f[p] = 0x45;
    f[p + 1] = s.tos;
    put16(f, p + 2, static_cast<std::uint32_t>(total));
    put16(f, p + 4, s.id);
    put16(f, p + 6, (std::uint32_t{s.flagBits} << 13) | s.fragOffset);
    f[p + 8] = s.ttl;
    f[p + 9] = s.protocol;
    put32(f, p + 12, s.src);
    put32(f, p + 16, s.dst);
    const std::size_t t = p + 20;
    if (s.protocol == kIcmp) {
        f[t] = s.icmpType;
        f[t + 1] = s.icmpCode;
        put16(f, t + 4, s.icmpId);
        put16(f, t + 6, s.icmpSeq);
    } else {
        put16(f, t, s.srcPort);
        put16(f, t + 2, s.dstPort);
        if (s.protocol == kTcp) {
            put32(f, t + 4, s.seq);
            put32(f, t + 8, s.ack);
            f[t + 12] = 0x50;
            f[t + 13] = s.tcpFlags;
        } else {
            put16(f, t + 4, static_cast<std::uint32_t>(8 + s.payload.size()));
        }
    }
    std::copy(s.payload.begin(), s.payload.end(), f.begin() + static_cast<std::ptrdiff_t>(t + transportLength));
    if (s.cutTo) f.resize(s.cutTo);
    return f;
}

std::vector<std::uint8_t> arpFrame(const std::uint8_t (&hw)[6], const std::uint8_t (&ip)[4], std::uint16_t type = 0x0806) {
    std::vector<std::uint8_t> f(60, 0);
    put16(f, 12, type);
    put16(f, 14, 1);
    put16(f, 16, 0x0800);
    f[18] = 6, f[19] = 4;
    put16(f, 20, 1);
    std::copy(std::begin(hw), std::end(hw), f.begin() + 22);
    std::copy(std::begin(ip), std::end(ip), f.begin() + 28);
    return f;
}

class CountingFrontEnd : public FrontEnd {
public:
    void status(int, std::string_view) override {}
    void message(std::string_view, std::string_view, MessageIcon) override {}
    void countersChanged(int slot) override { counterNotices.push_back(slot); }
    void arpTableChanged(std::size_t row) override { arpNotices.push_back(row); }
    std::vector<int> counterNotices;
    std::vector<std::size_t> arpNotices;
};

struct Matching : ::testing::Test {
    Matching() { state.frontEnd = &fe; }

    void useRules(const std::vector<std::string>& texts) {
        clearRuleTexts(state.ruleTexts);
        for (std::size_t i = 0; i < texts.size(); ++i) setRuleText(state.ruleTexts, i, texts[i], true);
        rebuildRules(state);
        refillCounterList(state);
    }
    void useDefaultRules() {
        installDefaultRules(state.ruleTexts);
        rebuildRules(state);
        refillCounterList(state);
    }
    void dispatch(const std::vector<std::uint8_t>& frame) { dispatchFrame(state, PacketTime{}, frame, true); }

    // The decision alone, for the rule lists of one text each.
    MatchDecision decide(const std::vector<std::uint8_t>& frame) {
        const FrameKind kind = frameKind(frame);
        MatchDecision d;
        decideFrame(*RuleSetView(state.ruleSet), DispatchedFrame{PacketTime{}, frame, kind.frameType, kind.payloadOffset}, d);
        return d;
    }
    // True when the one alert rule in force lists the frame.
    bool lists(const std::string& rule, const FrameShape& shape) {
        useRules({rule});
        return decide(buildFrame(shape)).alert != nullptr;
    }
    std::uint32_t packets(int slot) const { return state.counters.slots[static_cast<std::size_t>(slot)].packets.load(); }
    std::uint32_t bytes(int slot) const { return state.counters.slots[static_cast<std::size_t>(slot)].bytes.load(); }

    AppState state;
    CountingFrontEnd fe;
};

TEST_F(Matching, DefaultRulesListAndCountEachKindAndDropTheRest) {
    useDefaultRules();
    FrameShape tcp, udp, icmp, igmp, llcUdp;
    udp.protocol = kUdp;
    icmp.protocol = kIcmp;
    igmp.protocol = 2;
    llcUdp.protocol = kUdp;
    llcUdp.llc = true;
    dispatch(buildFrame(tcp));
    dispatch(buildFrame(udp));
    dispatch(buildFrame(icmp));
    dispatch(buildFrame(llcUdp));
    dispatch(buildFrame(igmp));
    const std::uint8_t hw[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55}, ip[4] = {192, 168, 0, 1};
    dispatch(arpFrame(hw, ip));
    dispatch(arpFrame(hw, ip, 0x8035));  // RARP
    std::vector<std::uint8_t> ipx(60, 0);
    put16(ipx, 12, 0x8137);
    dispatch(ipx);

    ASSERT_EQ(state.packets.size(), 5u);
    for (std::size_t row = 0; row < 5; ++row) EXPECT_EQ(state.packets.text(row, ColMessage), "");
    EXPECT_EQ(packets(1), 1u);
    EXPECT_EQ(packets(2), 2u);
    EXPECT_EQ(packets(3), 1u);
    EXPECT_EQ(packets(4), 1u);
    EXPECT_EQ(bytes(3), 60u);
    ASSERT_EQ(arpRowCount(state.arp), 1u);
    EXPECT_EQ(arpCellText(state.arp, 0, 1), "00:11:22:33:44:55");
    EXPECT_EQ(arpCellText(state.arp, 0, 2), "192.168.0.1");
    EXPECT_EQ(fe.counterNotices, (std::vector<int>{-1, 3, 2, 4, 2, 1}));
    EXPECT_EQ(fe.arpNotices, (std::vector<std::size_t>{0}));
}

TEST_F(Matching, HeaderTests) {
    FrameShape from10{};  // 10.0.0.2:1025 -> 10.0.0.1:80, TCP flags PA
    FrameShape from192 = from10;
    from192.src = 0xC0A80001;
    FrameShape reverse = from10;  // 10.0.0.1:80 -> 10.0.0.2:1025
    std::swap(reverse.src, reverse.dst);
    std::swap(reverse.srcPort, reverse.dstPort);
    FrameShape syn = from10, synAck = from10;
    syn.tcpFlags = 0x02;
    synAck.tcpFlags = 0x12;
    FrameShape id256 = from10, dfOnly = from10, dfMore = from10, reservedSet = from10;
    id256.id = 0x0100;
    dfOnly.flagBits = 2;
    dfOnly.fragOffset = 100;
    dfMore.flagBits = 3;
    reservedSet.flagBits = 4;
    FrameShape port8080 = from10;
    port8080.dstPort = 8080;
    FrameShape ttl64 = from10, ttl63 = from10;
    ttl63.ttl = 63;
    FrameShape tos16 = from10;
    tos16.tos = 16;
    FrameShape seqAck = from10;

    struct Case {
        const char* rule;
        const FrameShape& frame;
        bool listed;
    } cases[] = {
        {"alert tcp !10.0.0.0/8 any -> any any ()", from10, false},
        {"alert tcp !10.0.0.0/8 any -> any any ()", from192, true},
        {"alert tcp 10.0.0.0/8 any -> any any ()", from192, false},
        {"alert tcp 10.0.0.2 any -> 10.0.0.1 80 ()", from10, true},
        {"alert tcp 10.0.0.1 any -> 10.0.0.2 80 ()", from10, false},
        {"alert tcp 10.0.0.1 any <> 10.0.0.2 80 ()", from10, true},  // addresses swapped, ports straight
        {"alert tcp 10.0.0.1 any <> any 80 ()", from10, true},
        {"alert tcp 10.0.0.1 any -> any 80 ()", from10, false},
        {"alert tcp 10.0.0.2 any <> any 80 ()", reverse, true},  // addresses and ports both swapped
        {"alert tcp 10.0.0.2 any -> any 80 ()", reverse, false},
        {"alert tcp any 1025 <> any 80 ()", reverse, true},
        {"alert tcp any any -> any 1:1024 ()", from10, true},
        {"alert tcp any any -> any 1:1024 ()", port8080, false},
        {"alert tcp any 1024: -> any :1023 ()", from10, true},
        {"alert tcp any any -> any 79 ()", from10, false},
        {"alert tcp any any -> any any (flags:S;)", syn, true},
        {"alert tcp any any -> any any (flags:S;)", synAck, false},
        {"alert tcp any any -> any any (flags:SA;)", synAck, true},
        {"alert tcp any any -> any any (id:256;)", id256, true},
        {"alert tcp any any -> any any (id:256;)", from10, false},
        {"alert tcp any any -> any any (fragbits:D;)", dfOnly, true},
        {"alert tcp any any -> any any (fragbits:D;)", dfMore, false},
        {"alert tcp any any -> any any (fragbits:R;)", reservedSet, true},
        {"alert tcp any any -> any any (fragbits:;)", from10, true},
        {"alert tcp any any -> any any (ttl:64;)", ttl64, true},
        {"alert tcp any any -> any any (ttl:64;)", ttl63, false},
        {"alert tcp any any -> any any (tos:16;)", tos16, true},
        {"alert tcp any any -> any any (tos:16;)", from10, false},
        {"alert tcp any any -> any any (seq:1000; ack:2000;)", seqAck, true},
        {"alert tcp any any -> any any (seq:1000; ack:2001;)", seqAck, false},
        // ICMP options do not apply to TCP frames.
        {"alert tcp any any -> any any (itype:3;)", from10, true},
    };
    for (const Case& c : cases) EXPECT_EQ(lists(c.rule, c.frame), c.listed) << c.rule;
}

TEST_F(Matching, IcmpAndUdpTests) {
    FrameShape echo;
    echo.protocol = kIcmp;
    echo.icmpType = 8;
    echo.icmpId = 0x1234;
    echo.icmpSeq = 7;
    FrameShape dns;
    dns.protocol = kUdp;
    dns.srcPort = 5353;
    dns.dstPort = 53;
    struct Case {
        const char* rule;
        const FrameShape& frame;
        bool listed;
    } cases[] = {
        {"alert icmp any any -> any any (itype:8; icode:0;)", echo, true},
        {"alert icmp any any -> any any (itype:0;)", echo, false},
        {"alert icmp any any -> any any (icmp_id:4660; icmp_seq:7;)", echo, true},
        {"alert icmp any any -> any any (icmp_seq:8;)", echo, false},
        {"alert icmp any any -> any 80 ()", echo, true},  // ICMP has no ports
        {"alert udp any any -> any 53 ()", dns, true},
        {"alert udp any 53 -> any any ()", dns, false},
        {"alert udp any 53 <> any any ()", dns, true},
        {"alert udp any any -> any any (flags:S;)", dns, true},  // TCP options do not apply to UDP
        {"alert tcp any any -> any any ()", dns, false},
    };
    for (const Case& c : cases) EXPECT_EQ(lists(c.rule, c.frame), c.listed) << c.rule;
}

TEST_F(Matching, PayloadSize) {
    FrameShape tcp5, udp3, icmp0, tcp0;
    tcp5.payload = "hello";
    udp3.protocol = kUdp;
    udp3.payload = "abc";
    icmp0.protocol = kIcmp;
    FrameShape cut = tcp5;  // datagram says 45 bytes, the frame ends 2 bytes into the payload
    cut.minimum = 0;
    cut.cutTo = 14 + 20 + 20 + 2;
    struct Case {
        const char* rule;
        const FrameShape& frame;
        bool listed;
    } cases[] = {
        {"alert tcp any any -> any any (dsize:5;)", tcp5, true},
        {"alert tcp any any -> any any (dsize:6;)", tcp5, false},
        {"alert tcp any any -> any any (dsize:0;)", tcp0, true},  // padding to 60 bytes never counts
        {"alert udp any any -> any any (dsize:3;)", udp3, true},
        {"alert icmp any any -> any any (dsize:0;)", icmp0, true},
        {"alert tcp any any -> any any (dsize:2;)", cut, true},
        {"alert tcp any any -> any any (dsize:5;)", cut, false},
    };
    for (const Case& c : cases) EXPECT_EQ(lists(c.rule, c.frame), c.listed) << c.rule;
}

TEST_F(Matching, ShortFramesFailRulesThatTestMissingFields) {
    // 802.3 frame of 42 bytes: the IPv4 header ends at the frame's end, so no TCP header is there.
    FrameShape bare;
    bare.llc = true;
    bare.minimum = 0;
    bare.cutTo = 42;
    struct Case {
        const char* rule;
        bool listed;
    } cases[] = {
        {"alert tcp any any -> any any ()", true},  // nothing beyond the IPv4 header is tested
        {"alert tcp 10.0.0.2 any -> 10.0.0.1 any ()", true},
        {"alert tcp any any -> any 80 ()", false},
        {"alert tcp any any -> any any (flags:;)", false},
        {"alert tcp any any -> any any (seq:0;)", false},
        {"alert tcp any any -> any any (dsize:0;)", false},
        {"alert tcp any any -> any any (content:\"\";)", true},
        {"alert tcp any any -> any any (content:\"\\0\";)", false},
    };
    for (const Case& c : cases) EXPECT_EQ(lists(c.rule, bare), c.listed) << c.rule;
}

TEST_F(Matching, ContentSearch) {
    FrameShape get;
    get.payload = "GET /index.html";
    get.srcPort = 0x4745;  // "GE" inside the TCP header
    FrameShape empty;
    struct Case {
        const char* rule;
        const FrameShape& frame;
        bool listed;
    } cases[] = {
        {"alert tcp any any -> any any (content:\"GET\";)", get, true},
        {"alert tcp any any -> any any (content:\"get\";)", get, false},  // case-sensitive
        {"alert tcp any any -> any any (content:\"html\";)", get, true},   // at the very end
        {"alert tcp any any -> any any (content:\"htmlx\";)", get, false},
        {"alert tcp any any -> any any (content:\"GE\";)", empty, false},
        {"alert tcp any any -> any any (content:\"\";)", empty, true},
        {"alert tcp any any -> any any (content:\"x\";)", empty, false},
    };
    for (const Case& c : cases) EXPECT_EQ(lists(c.rule, c.frame), c.listed) << c.rule;
    // Content inside the TCP header counts: the area starts right after the IPv4 header.
    FrameShape header;
    header.srcPort = 0x4142;
    EXPECT_TRUE(lists("alert tcp any any -> any any (content:\"AB\";)", header));
}

TEST(ContentSearch, ComparisonCountAndFastSearchAgree) {
    const auto bytes = [](std::string_view s) {
        return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
    };
    struct Case {
        const char* area;
        const char* content;
        bool found;
        long compares;
    } cases[] = {
        {"GET /", "GET", true, 3},
        {"xxGET", "GET", true, 5},
        {"GGET", "GET", true, 5},    // G,G-mismatch; then G,E,T
        {"abcab", "abd", false, 5},  // a,b,c; b; c; then a,b reach the end
        {"", "a", false, 0},
        {"abc", "", true, 0},
    };
    for (const Case& c : cases) {
        long compares = -1;
        EXPECT_EQ(plainContentSearch(bytes(c.area), c.content, compares), c.found) << c.area;
        if (c.found) {
            EXPECT_EQ(compares, c.compares) << c.area;
        }
        EXPECT_EQ(fastContentSearch(bytes(c.area), c.content), c.found) << c.area;
    }
    std::mt19937 random(7);
    std::string area(200, 'a'), content;
    for (int round = 0; round < 2000; ++round) {
        for (char& ch : area) ch = static_cast<char>('a' + random() % 3);
        content.assign(1 + random() % 6, 'a');
        for (char& ch : content) ch = static_cast<char>('a' + random() % 3);
        long compares = 0;
        ASSERT_EQ(plainContentSearch(bytes(area), content, compares), fastContentSearch(bytes(area), content));
    }
}

TEST_F(Matching, FirstAlertAndLogRuleWinEveryCounterRuleCounts) {
    useRules({
        "alert tcp any any -> any 81 (msg:\"one\";)",
        "alert tcp any any -> any 80 (msg:\"two\";)",
        "log tcp any any -> any 80 (msg:\"log one\";)",
        "log tcp any any -> any any (msg:\"log two\";)",
        "alert tcp any any -> any any (msg:\"five\";)",
        "counter tcp any any -> any any (counter_id:7; msg:\"a\";)",
        "counter tcp any any -> any 80 (counter_id:7;)",
        "counter tcp any any -> any 81 (counter_id:8;)",
        "counter tcp any any -> any any (msg:\"no slot\";)",
        "counter icmp any any -> any any (counter_id:7; msg:\"b\";)",
    });
    const auto frame = buildFrame(FrameShape{});
    const MatchDecision d = decide(frame);
    ASSERT_NE(d.alert, nullptr);
    EXPECT_EQ(d.alert->msg, "two");
    ASSERT_NE(d.log, nullptr);
    EXPECT_EQ(d.log->msg, "log one");
    dispatch(frame);
    ASSERT_EQ(state.packets.size(), 1u);
    EXPECT_EQ(state.packets.text(0, ColMessage), "two");
    EXPECT_EQ(packets(7), 2u);
    EXPECT_EQ(bytes(7), 120u);
    EXPECT_EQ(packets(8), 0u);
    EXPECT_EQ(counterCellText(state.counters, 7, 1), "b");  // the icmp list is walked after tcp
}

TEST_F(Matching, LoggedOrCountedFramesStayUnlisted) {
    useRules({"log tcp any any -> any any (msg:\"l\";)", "counter tcp any any -> any any (counter_id:0;)"});
    dispatch(buildFrame(FrameShape{}));
    EXPECT_EQ(state.packets.size(), 0u);
    EXPECT_EQ(packets(0), 1u);
}

TEST_F(Matching, ArpPathUsesTheFirstRuleOfEachListUntested) {
    useRules({
        "alert arp 1.1.1.1 any -> any any (msg:\"first\";)",  // never tested: it lists every ARP frame
        "alert arp any any -> any any (msg:\"second\";)",
        "log arp 9.9.9.9 any -> any any (msg:\"arp log\";)",
        "counter arp any any -> any any (msg:\"no slot\";)",
        "counter arp any any -> any any (counter_id:9;)",
    });
    const std::uint8_t hw[6] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55}, other[6] = {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0x0F};
    const std::uint8_t ip[4] = {192, 168, 0, 1};
    const MatchDecision d = decide(arpFrame(hw, ip));
    ASSERT_NE(d.log, nullptr);
    EXPECT_EQ(d.log->msg, "arp log");
    EXPECT_EQ(d.countedSlots, 0);  // the first counter rule has no slot
    dispatch(arpFrame(hw, ip));
    dispatch(arpFrame(hw, ip));
    dispatch(arpFrame(other, ip));
    ASSERT_EQ(state.packets.size(), 3u);
    EXPECT_EQ(state.packets.text(0, ColMessage), "first");
    EXPECT_EQ(packets(9), 0u);
    ASSERT_EQ(arpRowCount(state.arp), 2u);
    EXPECT_EQ(arpCellText(state.arp, 0, 0), "2");
    EXPECT_EQ(arpCellText(state.arp, 1, 0), "1");
    EXPECT_EQ(arpCellText(state.arp, 1, 1), "AA:BB:CC:DD:EE:0F");
}

TEST_F(Matching, FilterOffLeavesTablesAlone) {
    useDefaultRules();
    const std::uint8_t hw[6] = {1, 2, 3, 4, 5, 6}, ip[4] = {10, 0, 0, 9};
    dispatchFrame(state, PacketTime{}, arpFrame(hw, ip), false);
    EXPECT_EQ(state.packets.size(), 1u);
    EXPECT_EQ(arpRowCount(state.arp), 0u);
    EXPECT_EQ(packets(1), 0u);
}

TEST_F(Matching, TraceTexts) {
    useRules({
        "alert tcp any any -> any 81 ()",
        "alert tcp any any -> any any (content:\"GET\";)",
        "counter tcp any any -> any any (content:\"\"; counter_id:1;)",
    });
    FrameShape shape;
    shape.payload = "xGET";
    std::string text;
    setTraceSink([&text](std::string_view t) { text.append(t); });
    dispatch(buildFrame(shape));
    setTraceSink({});
    // The area is the 20-byte TCP header and "xGET": 20 one-byte misses, "x", then G, E, T.
    EXPECT_EQ(text,
              "checking alert node\r\n"
              "checking alert node\r\nip header matches\r\ncontents: 24 compares for match\r\n"
              "contents: 0 compares for match\r\n");
    EXPECT_EQ(state.packets.size(), 1u);
}

// Frames of every length from 42 bytes with random headers (any header length, any protocol)
// against rules that test every field: whatever the bytes say, nothing is read past the frame.
TEST_F(Matching, RandomFramesStayInsideTheirBytes) {
    useRules({
        "alert tcp 10.0.0.0/8 1:100 <> any 80 (flags:S; seq:1; ack:2; dsize:10; content:\"ab\";)",
        "alert udp any any -> any 53 (ttl:64; tos:1; id:2; fragbits:D; dsize:0; content:\"\";)",
        "alert icmp any any -> any any (itype:8; icode:0; icmp_id:1; icmp_seq:1; dsize:8;)",
        "log tcp any any -> any any (content:\"GET\";)",
        "counter udp any any <> any 1:2 (counter_id:1; content:\"x\";)",
        "counter icmp any any -> any any (counter_id:2; dsize:0;)",
    });
    std::mt19937 random(11);
    const std::uint8_t protocols[] = {kTcp, kUdp, kIcmp};
    for (int round = 0; round < 20000; ++round) {
        std::vector<std::uint8_t> frame(42 + random() % 80);
        for (auto& b : frame) b = static_cast<std::uint8_t>(random());
        const bool llc = random() & 1;
        put16(frame, 12, llc ? 100 : 0x0800);
        if (llc) put16(frame, 20, 0x0800);
        frame[(llc ? 22 : 14) + 9] = protocols[random() % 3];
        if (round % 3 == 0) frame[llc ? 22 : 14] = 0x45;
        dispatch(frame);
    }
    SUCCEED();
}

// Rebuilds on one thread while others match: each frame sees one whole set, old or new.
TEST(MatchingThreads, RebuildWhileMatching) {
    AppState state;
    installDefaultRules(state.ruleTexts);
    rebuildRules(state);
    const auto frame = buildFrame(FrameShape{});
    const DispatchedFrame dispatched{PacketTime{}, frame, 0x0800, 14};
    std::atomic<bool> stop{false};
    std::atomic<long> torn{0}, matched{0};
    auto deciding = [&] {
        while (!stop.load()) {
            const RuleSetView rules(state.ruleSet);
            MatchDecision d;
            decideFrame(*rules, dispatched, d);
            if (rules->size() != 8 || d.countedSlots != 1) ++torn;
            ++matched;
        }
    };
    std::thread second(deciding);
    std::thread listing([&] {
        while (!stop.load()) dispatchFrame(state, PacketTime{}, frame, true);
    });
    // Rebuild only once matching is under way, so the two really overlap however the threads are
    // scheduled.
    while (matched.load() == 0) std::this_thread::yield();
    for (int i = 0; i < 300; ++i) {
        setRuleText(state.ruleTexts, 2, i % 2 ? "alert udp any any -> any any ()" : "alert tcp any any -> any any ()", true);
        rebuildRules(state);
    }
    const long before = matched.load();
    while (matched.load() == before) std::this_thread::yield();  // at least one match after the last rebuild
    stop = true;
    second.join();
    listing.join();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_GT(matched.load(), 0);
    EXPECT_EQ(RuleSetView(state.ruleSet)->size(), 8u);
}

TEST_F(Matching, ARunningMatchKeepsItsRuleSet) {
    useDefaultRules();
    {
        const RuleSetView held(state.ruleSet);
        useRules({"alert udp any any -> any any ()"});
        useRules({"alert icmp any any -> any any ()", "alert icmp any any -> any any ()"});
        // The set a match took stays whole after the swaps; the newest is what the next frame sees.
        EXPECT_EQ(held->size(), 8u);
        EXPECT_EQ(held->list(RuleAction::Alert, RuleProtocol::Tcp).size(), 1u);
        EXPECT_EQ(RuleSetView(state.ruleSet)->size(), 2u);
    }
    releaseRules(state);
    EXPECT_EQ(RuleSetView(state.ruleSet)->size(), 0u);
    dispatch(buildFrame(FrameShape{}));
    EXPECT_EQ(state.packets.size(), 0u);
}

}  // namespace
}  // namespace corvane

// Rule matching: which rule lists, logs and counts a frame, header and content tests, the ARP path.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <random>
#include <thread>
#include <string>
#include <vector>

#include "app_state.h"
#include "files_test_support.h"
#include "capture/dispatcher.h"
#include "files/log_file.h"
#include "files/log_state.h"
#include "rules/matcher.h"
#include "rules/rule_parser.h"
#include "rules/trace.h"

namespace corvane {
namespace {

// The protocol numbers of the IPv4 header.
constexpr std::uint8_t kTcp = 6, kUdp = 17, kIcmp = 1;

struct FrameShape {
    std::uint8_t protocol = kTcp;
    std::uint32_t src = 0x0A000002, dst = 0x0A000001;
    std::uint16_t srcPort = 1025, dstPort = 80;
    std::uint8_t tcpFlags = 0x18;
    std::uint32_t seq = 1000, ack = 2000;
    std::uint8_t ttl = 64, tos = 0;
    std::uint16_t id = 0;
    // The three bits above the fragment offset: 4 is the reserved bit, 2 is don't fragment, 1 is
    // more fragments.
    std::uint8_t flagBits = 0;
    std::uint16_t fragOffset = 0;
    std::uint8_t icmpType = 8, icmpCode = 0;
    std::uint16_t icmpId = 0, icmpSeq = 0;
    std::string payload;
    bool llc = false;          // 802.3 with LLC and SNAP instead of Ethernet II
    std::size_t minimum = 60;  // padded with zeros to this length
    std::size_t cutTo = 0;     // when non-zero, the frame is cut to this length
};

// Writes the low 16 bits of v in network byte order; higher bits are dropped. The caller must make
// sure that at + 1 lies inside the frame.
void put16(std::vector<std::uint8_t>& f, std::size_t at, std::uint32_t v) {
    f[at] = static_cast<std::uint8_t>(v >> 8);
    f[at + 1] = static_cast<std::uint8_t>(v);
}
void put32(std::vector<std::uint8_t>& f, std::size_t at, std::uint32_t v) {
    put16(f, at, v >> 16);
    put16(f, at + 2, v);
}

// Builds the frame from the outside in. Fields not written stay zero, the checksums and MAC
// addresses among them.
std::vector<std::uint8_t> buildFrame(const FrameShape& s) {
    // An Ethernet II header takes 14 bytes; LLC adds 3 and SNAP 5, so the IPv4 header then starts
    // at 22.
    const std::size_t p = s.llc ? 22 : 14;
    // Any protocol other than TCP gets 8 header bytes, the length of a UDP or ICMP echo header.
    const std::size_t transportLength = s.protocol == kTcp ? 20 : 8;
    const std::size_t total = 20 + transportLength + s.payload.size();
    // An empty TCP datagram ends at 14 + 40 = 54 and is padded to 60; a 15-byte payload ends at 69
    // and gets no padding.
    std::vector<std::uint8_t> f(std::max(p + total, s.minimum), 0);
    if (s.llc) {
        // In an 802.3 frame this field is the length after the 14-byte header, 46 for a 60-byte
        // frame. Values up to 1500 mark it as a length and not a type.
        put16(f, 12, static_cast<std::uint32_t>(f.size() - 14));
        f[14] = 0xAA, f[15] = 0xAA, f[16] = 0x03;
        // The three SNAP organisation bytes before this stay zero; the type that follows them says
        // IPv4.
        put16(f, 20, 0x0800);
    } else {
        put16(f, 12, 0x0800);
    }
    // Version 4 and a header of five 4-byte words, thus 20 bytes without options.
    f[p] = 0x45;
    f[p + 1] = s.tos;
    // The total length leaves out the padding, which is how the payload size can be told from the
    // frame's length: 40 for an empty TCP datagram in a 60-byte frame.
    put16(f, p + 2, static_cast<std::uint32_t>(total));
    put16(f, p + 4, s.id);
    // The flags take the top three bits and the offset the low 13: flag bits 2 with offset 100
    // give 0x4064.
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
            // A data offset of five words, the 20 bytes used for the TCP header above.
            f[t + 12] = 0x50;
            f[t + 13] = s.tcpFlags;
        } else {
            put16(f, t + 4, static_cast<std::uint32_t>(8 + s.payload.size()));
        }
    }
    std::copy(s.payload.begin(), s.payload.end(), f.begin() + static_cast<std::ptrdiff_t>(t + transportLength));
    // Cut last, so that the length fields still describe the whole datagram, as in a frame
    // captured only in part.
    if (s.cutTo) f.resize(s.cutTo);
    return f;
}

// A 60-byte ARP request for IPv4 over Ethernet. The sender's hardware address goes to 22 and its
// IP address to 28; the target fields stay zero. Another type gives the same body under a
// different protocol.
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

// Keeps the notices in the order they arrive, so a test can check which slots and rows were
// reported and when.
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

    // Puts each text at its own index as an enabled rule. The old texts are cleared first, or
    // those beyond the new list would stay in force; the rules are then rebuilt from the texts,
    // and the counter list is refilled after them.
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
    // Goes the whole way with filtering on, so a frame can change the packet list, the counters,
    // the ARP table and the log.
    void dispatch(const std::vector<std::uint8_t>& frame) { dispatchFrame(state, PacketTime{}, frame, true); }

    // The decision alone, for the rule lists of one text each.
    MatchDecision decide(const std::vector<std::uint8_t>& frame) {
        const FrameKind kind = frameKind(frame);
        MatchDecision d;
        // The view lasts for this statement only, while d keeps pointers to rules. Read the
        // decision before the rules are replaced again.
        decideFrame(*RuleSetView(state.ruleSet), DispatchedFrame{PacketTime{}, frame, kind.frameType, kind.payloadOffset}, d);
        return d;
    }
    // True when the one alert rule in force lists the frame.
    bool lists(const std::string& rule, const FrameShape& shape) {
        // Replaces all rules in force, so nothing from an earlier case can list the frame.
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
    // Protocol 2 is IGMP, which is IPv4 but neither TCP, UDP nor ICMP, so no rule lists or counts
    // it.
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
    // An IPX frame: neither IPv4 nor ARP.
    put16(ipx, 12, 0x8137);
    dispatch(ipx);

    // Eight frames were dispatched and five are listed: TCP, ICMP, ARP and the two UDP ones. IGMP,
    // RARP and IPX leave no row.
    ASSERT_EQ(state.packets.size(), 5u);
    for (std::size_t row = 0; row < 5; ++row) EXPECT_EQ(state.packets.text(row, ColMessage), "");
    // The slots are 1 for ARP, 2 for UDP, 3 for TCP and 4 for ICMP; the 802.3 frame counts as UDP
    // like the Ethernet II one.
    EXPECT_EQ(packets(1), 1u);
    EXPECT_EQ(packets(2), 2u);
    EXPECT_EQ(packets(3), 1u);
    EXPECT_EQ(packets(4), 1u);
    EXPECT_EQ(bytes(3), 60u);
    ASSERT_EQ(arpRowCount(state.arp), 1u);
    EXPECT_EQ(arpCellText(state.arp, 0, 1), "00:11:22:33:44:55");
    EXPECT_EQ(arpCellText(state.arp, 0, 2), "192.168.0.1");
    // The -1 comes before any frame, while the rules are set up; then follows one slot for each
    // counted frame, in the order of dispatch.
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
    // Flags are compared as a whole: flags:S lists 0x02 but not 0x12, where ACK is set too.
    syn.tcpFlags = 0x02;
    synAck.tcpFlags = 0x12;
    FrameShape id256 = from10, dfOnly = from10, dfMore = from10, reservedSet = from10;
    id256.id = 0x0100;
    dfOnly.flagBits = 2;
    // The offset shares its 16 bits with the flags. A value other than zero here shows that
    // fragbits looks at the three flag bits alone.
    dfOnly.fragOffset = 100;
    // Don't fragment together with more fragments, which fragbits:D must refuse because it wants
    // exactly those bits and no others.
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
    // The expected results also show that <> swaps addresses and ports independently: a frame may
    // match with its addresses swapped and its ports straight.
    for (const Case& c : cases) EXPECT_EQ(lists(c.rule, c.frame), c.listed) << c.rule;
}

TEST_F(Matching, IcmpAndUdpTests) {
    FrameShape echo;
    echo.protocol = kIcmp;
    echo.icmpType = 8;
    // 0x1234 is 4660, the number the icmp_id rule gives; a mix-up of the byte order would read
    // 0x3412 instead.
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
    // Options that belong to another protocol, and ports in an ICMP rule, are passed over and do
    // not make the rule fail.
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
    // The frame ends at 56, before the datagram's end at 14 + 45 = 59, so the payload counts as 56
    // - 54 = 2 bytes: dsize:2 matches and dsize:5 does not.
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
    // 14 bytes of Ethernet, 8 of LLC and SNAP and 20 of IPv4 make 42.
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
    // A missing field is not read as zero: flags with no letters and seq:0 both fail. dsize:0
    // fails too, as the data offset that gives the TCP header's length is missing. Empty content
    // needs no byte and matches; a content of one zero byte does not.
    for (const Case& c : cases) EXPECT_EQ(lists(c.rule, bare), c.listed) << c.rule;
}

TEST_F(Matching, ContentSearch) {
    FrameShape get;
    get.payload = "GET /index.html";
    // These port bytes start a match that breaks off before "GET", so the search must go on to the
    // payload to find it.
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
    // The empty frame's source port is 1025, bytes 04 01, so "GE" is nowhere in it.
    for (const Case& c : cases) EXPECT_EQ(lists(c.rule, c.frame), c.listed) << c.rule;
    // Content inside the TCP header counts: the area starts right after the IPv4 header.
    FrameShape header;
    header.srcPort = 0x4142;
    EXPECT_TRUE(lists("alert tcp any any -> any any (content:\"AB\";)", header));
}

// Checks the counting search on worked cases, then holds the fast search against it on random
// text.
TEST(ContentSearch, ComparisonCountAndFastSearchAgree) {
    // The span refers to the characters of the string passed in, so that string must outlive the
    // search.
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
        // Starting from -1 shows that the search sets the count itself: an empty content is found
        // with 0 compares.
        long compares = -1;
        EXPECT_EQ(plainContentSearch(bytes(c.area), c.content, compares), c.found) << c.area;
        // The number of compares is checked only for contents that are found. For "xxGET" it is
        // two misses and then G, E, T: 5.
        if (c.found) {
            EXPECT_EQ(compares, c.compares) << c.area;
        }
        EXPECT_EQ(fastContentSearch(bytes(c.area), c.content), c.found) << c.area;
    }
    // Three letters give many partial matches. Contents of one letter are nearly sure to occur,
    // while one of six letters has 195 places in the area against 3^6 = 729 patterns, so both
    // results come up.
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
    // The first tcp alert rule wants port 81 and fails on the default frame, so the second one
    // decides, and the later "five" is not used although it matches as well.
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
    // Ends the test when no alert rule matched, as the next line reads through the pointer.
    ASSERT_NE(d.alert, nullptr);
    EXPECT_EQ(d.alert->msg, "two");
    ASSERT_NE(d.log, nullptr);
    EXPECT_EQ(d.log->msg, "log one");
    dispatch(frame);
    ASSERT_EQ(state.packets.size(), 1u);
    EXPECT_EQ(state.packets.text(0, ColMessage), "two");
    // Two tcp counter rules name slot 7 and both match, so one 60-byte frame counts there as 2
    // packets and 120 bytes.
    EXPECT_EQ(packets(7), 2u);
    EXPECT_EQ(bytes(7), 120u);
    EXPECT_EQ(packets(8), 0u);
    // The text comes from the rule lists and not from matching: no ICMP frame was dispatched, yet
    // the icmp rule's message is shown.
    EXPECT_EQ(counterCellText(state.counters, 7, 1), "b");  // the icmp list is walked after tcp
}

// Only an alert rule puts a frame into the packet list; a matching log or counter rule does its
// own work and adds no row.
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
    // The second counter rule has slot 9, but the first one of the list is taken even though it
    // has no slot, so nothing is counted.
    EXPECT_EQ(packets(9), 0u);
    // The same pair of addresses seen again raises its row's count to 2. The same IP address from
    // other hardware gets a row of its own and does not replace the first.
    ASSERT_EQ(arpRowCount(state.arp), 2u);
    EXPECT_EQ(arpCellText(state.arp, 0, 0), "2");
    EXPECT_EQ(arpCellText(state.arp, 1, 0), "1");
    EXPECT_EQ(arpCellText(state.arp, 1, 1), "AA:BB:CC:DD:EE:0F");
}

// With the last argument false, the frame is still listed, but neither the ARP table nor a counter
// changes.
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
    // No byte of the default TCP header is 'G' (0x47), so each of its 20 bytes costs exactly one
    // compare.
    shape.payload = "xGET";
    std::string text;
    // The sink writes into a local string, so it is removed again before that string goes out of
    // scope.
    setTraceSink([&text](std::string_view t) { text.append(t); });
    dispatch(buildFrame(shape));
    setTraceSink({});
    // The area is the 20-byte TCP header and "xGET": 20 one-byte misses, "x", then G, E, T.
    EXPECT_EQ(text,
              "checking alert node\r\n"
              "checking alert node\r\nip header matches\r\ncontents: 24 compares for match\r\n"
              "contents: 0 compares for match\r\n");
    // The first alert rule fails on port 81 before its header can be reported as matching; the
    // second one lists the frame.
    EXPECT_EQ(state.packets.size(), 1u);
}

// The decisions the six rules of RandomFramesStayInsideTheirBytes must come to, worked out field
// by field from the frame's bytes: what the rule tests, read where the frame says (the IPv4
// header length, the TCP data offset), and a rule fails when a field it tests lies beyond the
// frame's end.
struct PlainModel {
    // A view of the frame's bytes; the frame must outlive the model.
    std::span<const std::uint8_t> f;
    std::size_t p = 14;  // IPv4 header
    // 34 holds for Ethernet II without IPv4 options. The random test passes both offsets, worked
    // out from the frame itself.
    std::size_t t = 34;  // transport header

    bool has(std::size_t at, std::size_t n) const { return at + n <= f.size(); }
    // Reads without a check, so callers call has() first or stay within the bytes that a frame of
    // 42 bytes is sure to have.
    unsigned be16(std::size_t at) const { return unsigned{f[at]} << 8 | f[at + 1]; }
    std::uint32_t be32(std::size_t at) const { return std::uint32_t{be16(at)} << 16 | be16(at + 2); }
    // The field tests check the bounds before the value, so a field beyond the end gives false,
    // even where the wanted value is 0.
    bool field8(std::size_t at, unsigned v) const { return has(at, 1) && f[at] == v; }
    bool field16(std::size_t at, unsigned v) const { return has(at, 2) && be16(at) == v; }
    bool field32(std::size_t at, std::uint32_t v) const { return has(at, 4) && be32(at) == v; }
    // From the end of the IPv4 header to the frame's end.
    bool areaHolds(std::string_view text) const {
        // A header length of up to 60 bytes can put t beyond the end. The subtraction on the next
        // line would then wrap, so this case is settled first: only an empty text is found there.
        if (t > f.size()) return text.empty();
        const std::string_view area(reinterpret_cast<const char*>(f.data()) + t, f.size() - t);
        return area.find(text) != std::string_view::npos;
    }
    // Payload bytes: the datagram's end (by its total length, never past the frame) minus the end
    // of a transport header of the given length; none when that is negative.
    bool payloadIs(std::size_t transportLength, long size) const {
        // With p = 14, a total length of 45 and a 56-byte frame, the end is min(59, 56) = 56; less
        // 34 + 20 that leaves 2.
        const std::size_t end = std::min(p + be16(p + 2), f.size());
        // Both sides are made signed first, so an end before the header's end gives a negative
        // number, which equals no size, and not a huge one.
        return static_cast<long>(end) - static_cast<long>(t + transportLength) == size;
    }
    // The top four bits count 4-byte words: 0x50 means 5 words, thus 20 bytes. The byte must be
    // inside the frame before it is read.
    bool tcpPayloadIs(long size) const { return has(t + 12, 1) && payloadIs(4u * (f[t + 12] >> 4), size); }
    bool in10(std::uint32_t address) const { return (address >> 24) == 10; }

    struct Decision {
        const char* listedWith = nullptr;  // the message of the alert rule that lists the frame
        bool logged = false;
        // Integers of 0 or 1, so that the caller can add them up and multiply them by the frame's
        // length.
        int countedIn1 = 0, countedIn2 = 0;
    };

    Decision decide() const {
        Decision d;
        // Up to 1500 the field at 12 is an 802.3 length and the type stands at 20; above that it
        // is the type itself.
        if (be16(12) <= 1500 ? be16(20) != 0x0800 : be16(12) != 0x0800) return d;
        // This and the other fixed IPv4 fields need no check: with p at 22, the destination
        // address ends at byte 41, the last one of the shortest frame.
        const std::uint8_t protocol = f[p + 9];
        const bool ports = has(t, 4);
        // Zeros only stand in for missing ports. Each port test below also asks for ports, so they
        // cannot match a range.
        const unsigned s = ports ? be16(t) : 0, dp = ports ? be16(t + 2) : 0;
        if (protocol == kTcp) {
            // 10.0.0.0/8 1:100 <> any 80 (flags:S; seq:1; ack:2; dsize:10; content:"ab";)
            if ((in10(be32(p + 12)) || in10(be32(p + 16))) && tcpPayloadIs(10) && field8(t + 13, 0x02) &&
                field32(t + 4, 1) && field32(t + 8, 2) && ports &&
                ((1 <= s && s <= 100 && dp == 80) || (1 <= dp && dp <= 100 && s == 80)) && areaHolds("ab"))
                d.listedWith = "tcp alert";
            // Decided apart from the alert rule: a frame can be listed, logged or both.
            d.logged = areaHolds("GET");  // log tcp any any -> any any (content:"GET";)
        } else if (protocol == kUdp) {
            // any any -> any 53 (ttl:64; tos:1; id:2; fragbits:D; dsize:0; content:"";)
            if (f[p + 8] == 64 && f[p + 1] == 1 && be16(p + 4) == 2 && (f[p + 6] >> 5) == 2 && payloadIs(8, 0) &&
                ports && dp == 53)
                d.listedWith = "udp alert";
            // counter udp any any <> any 1:2 (counter_id:1; content:"x";)
            if (ports && ((1 <= dp && dp <= 2) || (1 <= s && s <= 2)) && areaHolds("x")) d.countedIn1 = 1;
        } else if (protocol == kIcmp) {
            // (itype:8; icode:0; icmp_id:1; icmp_seq:1; dsize:8;)
            if (payloadIs(8, 8) && field8(t, 8) && field8(t + 1, 0) && field16(t + 4, 1) && field16(t + 6, 1))
                d.listedWith = "icmp alert";
            // Independent of the alert rule, which wants 8 payload bytes, so one ICMP frame can
            // meet at most one of the two.
            if (payloadIs(8, 0)) d.countedIn2 = 1;  // counter icmp any any -> any any (counter_id:2; dsize:0;)
        }
        return d;
    }
};

// Frames of every length from 42 bytes with random headers (any header length, any protocol)
// against rules that test every field: whatever the bytes say, nothing is read past the frame,
// and every frame is listed, logged and counted as the rules say when worked out by hand. Half
// the frames carry the values the rules look for in most of their fields, so that every rule
// matches some of them and misses others by one field.
TEST_F(Matching, RandomFramesStayInsideTheirBytes) {
    // The three alert messages are the very texts PlainModel gives in listedWith; change a rule or
    // a message in both places.
    useRules({
        "alert tcp 10.0.0.0/8 1:100 <> any 80 (flags:S; seq:1; ack:2; dsize:10; content:\"ab\"; msg:\"tcp alert\";)",
        "alert udp any any -> any 53 (ttl:64; tos:1; id:2; fragbits:D; dsize:0; content:\"\"; msg:\"udp alert\";)",
        "alert icmp any any -> any any (itype:8; icode:0; icmp_id:1; icmp_seq:1; dsize:8; msg:\"icmp alert\";)",
        "log tcp any any -> any any (content:\"GET\";)",
        "counter udp any any <> any 1:2 (counter_id:1; content:\"x\";)",
        "counter icmp any any -> any any (counter_id:2; dsize:0;)",
    });
    testing_files::ScratchDir logs;
    // In the Binary format the log is the records one after another, which lets the test build the
    // whole expected file in expectedLog.
    setLoggingOptions(state.log, {1, logs.path.string(), LogFormat::Binary});
    const PacketTime opened{2003, 2, 5, 14, 9, 5, 7, 0};
    state.clock = [opened] { return opened; };  // every log file opened has the same name: one file

    // A fixed seed, so the round number in a failure message leads to the same frame again.
    std::mt19937 random(11);
    const auto chance = [&](unsigned percent) { return random() % 100 < percent; };
    const std::uint8_t protocols[] = {kTcp, kUdp, kIcmp};
    std::string expectedLog;
    std::uint32_t packets1 = 0, bytes1 = 0, packets2 = 0, bytes2 = 0;
    std::map<std::string, int> listedBy;
    int logged = 0, mismatches = 0;
    for (int round = 0; round < 20000; ++round) {
        // 42 to 121 bytes, so the cut falls before, inside and after the transport header.
        std::vector<std::uint8_t> frame(42 + random() % 80);
        for (auto& b : frame) b = static_cast<std::uint8_t>(random());
        const bool llc = random() & 1;
        // 100 is below 1500 and so marks an 802.3 frame; it need not agree with the frame's real
        // length.
        put16(frame, 12, llc ? 100 : 0x0800);
        if (llc) put16(frame, 20, 0x0800);
        const std::size_t p = llc ? 22 : 14;
        const std::uint8_t protocol = protocols[random() % 3];
        frame[p + 9] = protocol;
        // Two thirds of the rounds keep a random first byte here, whose header length can be
        // anything from 0 to 60 bytes.
        if (round % 3 == 0) frame[p] = 0x45;
        if (round % 2 == 1) {
            // Aimed at the rules: each field the value a rule wants, most of the time, where the
            // frame has room for it.
            const auto set = [&](std::size_t at, std::uint32_t v, std::size_t n) {
                // Leaving out about 15 of 100 fields makes frames that miss a rule by a single
                // field. A field that does not fit is left out whole, not cut.
                if (at + n > frame.size() || !chance(85)) return;
                for (std::size_t k = 0; k < n; ++k) frame[at + k] = static_cast<std::uint8_t>(v >> (8 * (n - 1 - k)));
            };
            if (chance(85)) frame[p] = 0x45;
            // Worked out after the header byte has its final value, because the transport fields
            // must go where the frame itself says they are.
            const std::size_t t = p + 4u * (frame[p] & 0x0Fu);
            set(p + 1, 1, 1);
            set(p + 4, 2, 2);
            set(p + 6, 0x4000u | (frame[p + 7] & 0xFFu), 2);
            set(p + 8, 64, 1);
            const std::size_t header = protocol == kTcp ? 20 : 8;
            // The payload sizes the dsize options ask for: 10 for TCP, 0 for UDP, and for ICMP 8
            // for the alert rule or 0 for the counter rule.
            const std::size_t payload = protocol == kTcp ? 10 : protocol == kIcmp && chance(50) ? 8 : 0;
            set(p + 2, static_cast<std::uint32_t>(t - p + header + payload), 2);
            // The text starts up to 3 bytes into the payload, so it is not found at one fixed
            // place.
            const std::size_t data = t + header + random() % 4;
            if (protocol == kTcp) {
                const std::size_t address = chance(50) ? p + 12 : p + 16;  // source or destination
                set(address, 0x0A000000u | (random() & 0xFFFFFFu), 4);
                const std::uint32_t low = 1 + random() % 100;
                set(t, chance(50) ? low << 16 | 80 : 80u << 16 | low, 4);
                set(t + 4, 1, 4);
                set(t + 8, 2, 4);
                set(t + 12, 0x50, 1);
                set(t + 13, 0x02, 1);
                set(data, chance(50) ? 0x616200u : 0x474554u, 3);  // "ab" or "GET"
            } else if (protocol == kUdp) {
                set(t + 2, chance(50) ? 53 : 1 + random() % 2, 2);
                set(data, 'x', 1);
            } else {
                set(t, 0x0800, 2);
                set(t + 4, 0x00010001u, 4);
            }
        }

        // The expected result is worked out from the bytes alone, without the matcher's code, so
        // an error there is not repeated here.
        const PlainModel::Decision want = PlainModel{frame, p, p + 4u * (frame[p] & 0x0Fu)}.decide();
        // The number of rows before the dispatch is also the index of the row that the frame adds
        // if it is listed.
        const std::size_t rows = state.packets.size();
        dispatch(frame);
        const bool listed = state.packets.size() == rows + 1;
        const std::string message = listed ? std::string(state.packets.text(rows, ColMessage)) : "";
        // Wrong are a row too many or too few, another rule's message, and more than one new row
        // for one frame.
        if (listed != (want.listedWith != nullptr) || (listed && message != want.listedWith) ||
            state.packets.size() > rows + 1) {
            std::string hex;
            for (std::uint8_t b : frame) hex += "0123456789ABCDEF"[b >> 4], hex += "0123456789ABCDEF"[b & 15];
            ADD_FAILURE() << "round " << round << ": listed " << listed << " with \"" << message << "\", the rules say "
                          << (want.listedWith ? want.listedWith : "not listed") << "; frame " << hex;
            // Five failures are enough to see a pattern. After this break the totals below also
            // differ, as the last frame was dispatched but not added to the expected ones.
            if (++mismatches == 5) break;
        }
        if (want.listedWith) ++listedBy[want.listedWith];
        if (want.logged) {
            ++logged;
            expectedLog.append(16, '\0');  // the frames' time: PacketTime{}
            // The length follows the time as four bytes, lowest first: a 60-byte frame gives 3C 00
            // 00 00.
            for (int k = 0; k < 4; ++k) expectedLog.push_back(static_cast<char>(frame.size() >> (8 * k)));
            expectedLog.append(frame.begin(), frame.end());
        }
        packets1 += want.countedIn1, bytes1 += want.countedIn1 * static_cast<std::uint32_t>(frame.size());
        packets2 += want.countedIn2, bytes2 += want.countedIn2 * static_cast<std::uint32_t>(frame.size());
    }
    // The log is closed before its file is read back and compared as a whole.
    closeLog(state);
    EXPECT_EQ(packets(1), packets1);
    EXPECT_EQ(bytes(1), bytes1);
    EXPECT_EQ(packets(2), packets2);
    EXPECT_EQ(bytes(2), bytes2);
    const std::string logFile = logFileName(logs.path.string(), opened, ".crv");
    // The sizes are compared first, as a difference there prints two numbers that show how much is
    // missing or extra.
    EXPECT_EQ(testing_files::readAll(logFile).size(), expectedLog.size());
    // Compared with == inside EXPECT_TRUE, so that a failure does not print the whole binary file.
    EXPECT_TRUE(testing_files::readAll(logFile) == expectedLog) << "the log holds other frames than the rules say";
    // Each rule decided both ways, so each of its tests was met.
    for (const char* rule : {"tcp alert", "udp alert", "icmp alert"}) EXPECT_GE(listedBy[rule], 20) << rule;
    // Without these lower bounds the test could pass on frames that match nothing.
    EXPECT_GE(logged, 20);
    EXPECT_GE(packets1, 20u);
    EXPECT_GE(packets2, 20u);
}

// Rebuilds on one thread while others match: each frame sees one whole set, old or new.
TEST(MatchingThreads, RebuildWhileMatching) {
    AppState state;
    installDefaultRules(state.ruleTexts);
    rebuildRules(state);
    const auto frame = buildFrame(FrameShape{});
    // Refers to frame's bytes, which must outlive the threads; 0x0800 and 14 are the type and IPv4
    // offset buildFrame gives by default.
    const DispatchedFrame dispatched{PacketTime{}, frame, 0x0800, 14};
    std::atomic<bool> stop{false};
    std::atomic<long> torn{0}, matched{0};
    auto deciding = [&] {
        while (!stop.load()) {
            // Taken anew in each pass to see the latest set, and held to the end of the pass, so
            // the decision and the size come from the same set.
            const RuleSetView rules(state.ruleSet);
            MatchDecision d;
            decideFrame(*rules, dispatched, d);
            // Each set put in force holds 8 rules and counts a TCP frame once. Any other number
            // means that a match saw a set half built.
            if (rules->size() != 8 || d.countedSlots != 1) ++torn;
            ++matched;
        }
    };
    std::thread second(deciding);
    // A second reader goes the whole way through dispatchFrame, so listing and counting also run
    // during the rebuilds.
    std::thread listing([&] {
        while (!stop.load()) dispatchFrame(state, PacketTime{}, frame, true);
    });
    // Rebuild only once matching is under way, so the two really overlap however the threads are
    // scheduled.
    while (matched.load() == 0) std::this_thread::yield();
    for (int i = 0; i < 300; ++i) {
        // Only the alert rule at index 2 changes, between udp and tcp, so the size and the TCP
        // counter rule stay the same in each set.
        setRuleText(state.ruleTexts, 2, i % 2 ? "alert udp any any -> any any ()" : "alert tcp any any -> any any ()", true);
        rebuildRules(state);
    }
    const long before = matched.load();
    while (matched.load() == before) std::this_thread::yield();  // at least one match after the last rebuild
    // Both threads loop until this is set, so it must come before the joins, which would otherwise
    // wait forever.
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
        // The view keeps the default set of 8 rules alive while two newer sets replace it.
        const RuleSetView held(state.ruleSet);
        useRules({"alert udp any any -> any any ()"});
        useRules({"alert icmp any any -> any any ()", "alert icmp any any -> any any ()"});
        // The set a match took stays whole after the swaps; the newest is what the next frame sees.
        EXPECT_EQ(held->size(), 8u);
        // Looks into one of the lists as well as at the size, since the rules themselves must
        // still be there.
        EXPECT_EQ(held->list(RuleAction::Alert, RuleProtocol::Tcp).size(), 1u);
        EXPECT_EQ(RuleSetView(state.ruleSet)->size(), 2u);
    }
    // After the release a view can still be taken. It shows a set of no rules, and a frame
    // dispatched then matches nothing and adds no row.
    releaseRules(state);
    EXPECT_EQ(RuleSetView(state.ruleSet)->size(), 0u);
    dispatch(buildFrame(FrameShape{}));
    EXPECT_EQ(state.packets.size(), 0u);
}

}  // namespace
}  // namespace corvane

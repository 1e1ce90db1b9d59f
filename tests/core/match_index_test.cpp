// The indexed matcher against the rule-by-rule one: over random rule sets and frames made to hit
// the rules' addresses, ports and values, both must reach the same alert and log rule and count the
// same slots in the same order.
#include "rules/match_index.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "capture/dispatcher.h"
#include "proto/decoded_frame.h"
#include "rules/matcher.h"
#include "rules/rule_parser.h"
#include "rules/rule_text_store.h"
#include "traffic/mixed_traffic.h"

namespace corvane {
namespace {

// A 64-bit linear congruential generator. Its fixed seed gives the same sequence of draws in each
// run, so a failing round can be repeated.
struct Random {
    std::uint64_t s;
    std::uint32_t next() {
        // The unsigned product wraps modulo 2^64, which is the generator's modulus.
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        // The low bits of such a generator repeat after short periods, so the top 31 bits are
        // returned; callers reduce them with %.
        return static_cast<std::uint32_t>(s >> 33);
    }
    template <typename T, std::size_t N>
    const T& pick(const T (&items)[N]) {
        return items[next() % N];
    }
};

// "any" stands twice among the eight entries, so a quarter of the draws leave the address open and
// more rules match.
const char* const kAddresses[] = {"any", "any", "10.0.0.0/8", "!10.0.0.0/8", "192.168.1.0/24", "192.168.1.7",
                                  "10.1.0.0/16", "0.0.0.0/0"};
const char* const kPorts[] = {"any", "any", "80", "53", "1000:1010", "1024:65535", ":100", "7"};
const char* const kOptions[] = {"ttl:64;",      "tos:0;",       "id:7;",         "fragbits:D;", "dsize:0;",
                                "dsize:12;",    "flags:S;",     "flags:A;",      "flags:PA;",   "seq:1;",
                                "ack:0;",       "itype:8;",     "icode:0;",      "icmp_id:7;",  "icmp_seq:1;",
                                "content:\"ab\";", "content:\"GET \";", "content:\"a\";", "content:\"\";"};

std::string randomRule(Random& r, std::size_t i) {
    static const char* const kActions[] = {"alert", "log", "counter"};
    static const char* const kProtocols[] = {"tcp", "udp", "icmp"};
    static const char* const kDirections[] = {"->", "<>"};
    std::string text = std::string(r.pick(kActions)) + " " + r.pick(kProtocols) + " " + r.pick(kAddresses) + " " +
                       r.pick(kPorts) + " " + r.pick(kDirections) + " " + r.pick(kAddresses) + " " + r.pick(kPorts) +
                       " (";
    // The number of options, 0 to 2, is drawn once at the start of the loop; the same option may
    // be drawn twice.
    for (std::uint32_t n = r.next() % 3; n > 0; --n) text += r.pick(kOptions);
    return text + "msg:\"rule " + std::to_string(i) + "\"; counter_id:" + std::to_string(i % 256) + ";)";
}

// Mixed traffic with its IPv4 fields moved onto the values the rules test.
std::vector<std::vector<std::uint8_t>> frames(Random& r) {
    static const std::uint32_t kHosts[] = {0x0A000001, 0x0A010203, 0xC0A80107, 0xC0A80142, 0x08080808};
    static const std::uint16_t kFramePorts[] = {80, 53, 1005, 7, 2000, 65535, 100};
    // SYN, ACK, PSH with ACK, and SYN with ACK; no flags option in kOptions asks for the last one.
    static const std::uint8_t kFlags[] = {0x02, 0x10, 0x18, 0x12};
    MixedTraffic traffic(3);
    std::vector<std::vector<std::uint8_t>> out;
    for (int i = 0; i < 600; ++i) {
        std::vector<std::uint8_t> f;
        traffic.next(f);
        // The offsets are taken before the edits. They stay right because no edit changes the
        // frame type, the IPv4 header length or the protocol.
        const DecodedFrame d = decodeFrame(f);
        if (d.network() == NetworkLayer::Ipv4) {
            const std::size_t p = d.payloadOffset, t = d.transportOffset;
            const auto put32 = [&](std::size_t at, std::uint32_t v) {
                for (int k = 0; k < 4; ++k) f[at + k] = static_cast<std::uint8_t>(v >> (24 - 8 * k));
            };
            put32(p + 12, r.pick(kHosts));
            put32(p + 16, r.pick(kHosts));
            if (r.next() % 2) f[p + 8] = 64;
            // Ports are written only where the frame holds all four bytes of them, and in about
            // half of the frames, so the others keep the ports of the traffic.
            if (t + 4 <= f.size() && r.next() % 2) {
                const std::uint16_t a = r.pick(kFramePorts), b = r.pick(kFramePorts);
                f[t] = static_cast<std::uint8_t>(a >> 8), f[t + 1] = static_cast<std::uint8_t>(a);
                f[t + 2] = static_cast<std::uint8_t>(b >> 8), f[t + 3] = static_cast<std::uint8_t>(b);
            }
            if (t + 14 <= f.size() && d.ip().protocol() == 6) f[t + 13] = r.pick(kFlags);
            // Offset 8 is where a UDP payload begins. In a TCP frame the six bytes fall on the
            // acknowledgement number, data offset and flags: 'a' is 0x61, which makes the TCP
            // header 24 bytes long. The check for 14 bytes covers exactly what is written.
            if (t + 14 <= f.size() && r.next() % 4 == 0) std::copy_n("GET ab", 6, f.begin() + static_cast<long>(t + 8));
        }
        if (r.next() % 8 == 0) f.resize(r.next() % f.size() + 1);  // some cut short
        // With 42 bytes a 20-byte IPv4 header is complete even behind the 22 bytes of an 802.3 and
        // SNAP header.
        if (f.size() >= 42) out.push_back(std::move(f));
    }
    return out;
}

// The rule's message, which names it ("rule N"), or "" for none.
std::string nameOf(const Rule* rule) { return rule ? rule->msg : std::string(); }

TEST(MatchIndex, SameDecisionsAsTestingEveryRule) {
    Random r{11};
    const auto testFrames = frames(r);
    std::size_t alerts = 0, counted = 0, indexedRounds = 0;
    for (int round = 0; round < 40; ++round) {
        RuleTextStore store;
        clearRuleTexts(store);
        // 1 to 160 rules, so small sets are compared as well as large ones.
        const std::size_t n = 1 + r.next() % 160;
        for (std::size_t i = 0; i < n; ++i) setRuleText(store, i, randomRule(r, i), true);
        const RuleSet indexed = parseRules(store);
        // Counts the rounds in which the first protocol's index is in use. Without the lower bound
        // on this count, the test could pass by comparing rule-by-rule matching with itself.
        indexedRounds += indexed.index.protocols[0].usable;
        RuleSet everyRule = indexed;
        everyRule.index = MatchIndex{};  // no longer fits the lists: matched rule by rule
        for (const auto& f : testFrames) {
            const FrameKind kind = frameKind(f);
            const DispatchedFrame frame{PacketTime{}, f, kind.frameType, kind.payloadOffset};
            MatchDecision a, b;
            decideFrame(indexed, frame, a);
            decideFrame(everyRule, frame, b);
            // The decisions come from two RuleSet objects, so the rules are compared by message
            // and not by pointer.
            EXPECT_EQ(nameOf(a.alert), nameOf(b.alert)) << "round " << round;
            EXPECT_EQ(nameOf(a.log), nameOf(b.log)) << "round " << round;
            // An assertion that ends the test, because the loop after it reads both arrays up to
            // this one count.
            ASSERT_EQ(a.countedSlots, b.countedSlots) << "round " << round;
            for (std::uint16_t i = 0; i < a.countedSlots; ++i) EXPECT_EQ(a.counted[i], b.counted[i]);
            alerts += a.alert != nullptr;
            counted += a.countedSlots;
        }
    }
    // The frames hit the rules often enough for the comparison to mean something.
    EXPECT_GE(indexedRounds, 25u);
    // At least 2000 alerts and counted slots must have occurred; two matchers that find nothing
    // would agree as well.
    EXPECT_GT(alerts, 2000u);
    EXPECT_GT(counted, 2000u);
}

}  // namespace
}  // namespace corvane

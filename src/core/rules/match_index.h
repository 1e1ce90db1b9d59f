#pragma once
// An index of a rule set by what its rules require, so that matching tests only the rules a frame
// can pass instead of every rule of its protocol. Each rule is filed under one key it requires (an
// address under its mask, a port of a narrow range, an exact header value, a content prefix) or,
// without one, among the rules tested for every frame. A frame's candidates are the union of the
// rules filed under its own values: a superset of the rules it passes, in rule order, so the first
// passing candidate is the first passing rule.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace corvane {

struct RuleSet;

// A set of rule positions below 256 (the rule text store holds 256 entries, so no protocol has
// more rules).
struct RuleBits {
    static constexpr std::size_t kCapacity = 256;
    std::array<std::uint64_t, kCapacity / 64> words{};

    void set(std::size_t i) { words[i / 64] |= std::uint64_t{1} << (i % 64); }
    RuleBits& operator|=(const RuleBits& o) {
        for (std::size_t w = 0; w < words.size(); ++w) words[w] |= o.words[w];
        return *this;
    }
    // Calls f(position) for every member in ascending order until f returns false.
    template <typename F>
    void forEachUntil(F&& f) const {
        for (std::size_t w = 0; w < words.size(); ++w) {
            for (std::uint64_t bits = words[w]; bits != 0; bits &= bits - 1) {
                if (!f(w * 64 + static_cast<std::size_t>(std::countr_zero(bits)))) return;
            }
        }
    }
};

// What a rule can be filed under. Address keys come one per distinct mask, from kAddress on.
enum class IndexKey : std::uint8_t {
    Port,  // either port of the frame lies in the rule's narrow source or destination range
    Ttl,
    Tos,
    IpId,
    Dsize,
    TcpFlags,
    Seq,
    Ack,
    Itype,
    Icode,
    IcmpId,
    IcmpSeq,
    Address,  // + the mask's position in ProtocolIndex::masks
};

// A small open-addressing map from (key, value) to the rules filed there.
class RuleBitsMap {
public:
    void add(IndexKey key, std::uint32_t value, std::size_t rule);
    // The rules filed under (key, value), or nullptr.
    const RuleBits* find(IndexKey key, std::uint32_t value) const;

private:
    struct Slot {
        std::uint64_t key = kEmpty;
        RuleBits rules;
    };
    static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
    static std::uint64_t keyOf(IndexKey key, std::uint32_t value) {
        return (std::uint64_t{static_cast<std::uint8_t>(key)} << 32) | value;
    }
    static std::size_t hashOf(std::uint64_t key) { return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32); }
    void grow();

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

// The rules of one IP protocol, numbered alert rules first, then log rules, then counter rules,
// each in list order.
struct ProtocolIndex {
    bool usable = false;  // false for a few rules, and for more than RuleBits holds
    std::size_t alerts = 0, logs = 0, counters = 0;  // the list sizes it was built for
    RuleBits always;                                 // filed under no key
    std::uint32_t keys = 0;                          // bit per IndexKey below Address in use
    std::vector<std::uint32_t> masks;                // address masks in use
    RuleBitsMap byValue;
    struct ContentGroup {
        std::string prefix;  // the first bytes every content of the group starts with
        RuleBits rules;
    };
    std::vector<ContentGroup> contents;

    bool uses(IndexKey key) const { return (keys >> static_cast<unsigned>(key)) & 1u; }
};

// Indexed by RuleProtocol Tcp, Udp, Icmp.
struct MatchIndex {
    std::array<ProtocolIndex, 3> protocols;
};

// Builds the index of the set's current lists.
MatchIndex buildMatchIndex(const RuleSet& set);

}  // namespace corvane

#pragma once
// A parsed set of rules: the twelve lists by action and protocol. A set is built whole by the
// parser and never changed afterwards; a rebuild makes a new set and swaps it in.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "rules/match_index.h"

namespace corvane {

enum class RuleAction : std::uint8_t { Alert = 0, Log = 1, Counter = 2 };
enum class RuleProtocol : std::uint8_t { Tcp = 0, Udp = 1, Icmp = 2, Arp = 3 };

inline constexpr std::uint8_t kOneWay = 1;    // "->"
inline constexpr std::uint8_t kBothWays = 2;  // "<>"

// Bits of `fragbits` and of the IPv4 flag field.
inline constexpr std::uint8_t kFragReserved = 4, kFragDontFragment = 2, kFragMore = 1;

// One parsed rule. Addresses and masks hold the address as a number with its first octet in the
// top byte (10.0.0.1 is 0x0A000001), so they compare directly with header words read big-endian.
// The fields every header match reads come first, so that a rule's test touches few cache lines;
// the texts and the fields only the dump shows come last.
struct Rule {
    std::uint32_t srcAddr = 0;
    std::uint32_t srcMask = 0;
    std::uint32_t dstAddr = 0;
    std::uint32_t dstMask = 0;
    std::uint16_t srcPortHigh = 0, srcPortLow = 0;
    std::uint16_t dstPortHigh = 0, dstPortLow = 0;
    char srcNegated = ' ';  // '!' or ' '
    char dstNegated = ' ';
    std::uint8_t direction = 0;
    std::uint8_t counterId = 0;
    bool hasTtl = false, hasTos = false, hasIpId = false, hasFragbits = false, hasDsize = false;
    bool hasTcpFlags = false, hasSeq = false, hasAck = false;
    bool hasItype = false, hasIcode = false, hasIcmpId = false, hasIcmpSeq = false;
    bool hasContent = false, hasCounterId = false;
    std::uint8_t ttl = 0, tos = 0;
    std::uint16_t ipId = 0;
    std::uint8_t fragbits = 0;
    std::uint8_t tcpFlags = 0;
    std::uint16_t dsize = 0;
    std::uint32_t seq = 0, ack = 0;
    std::uint8_t itype = 0, icode = 0;
    std::uint16_t icmpId = 0, icmpSeq = 0;

    bool hasMsg = false, hasOffset = false, hasDepth = false;
    std::uint32_t offset = 0, depth = 0;
    std::string msg;
    std::string content;
};

struct RuleSet {
    // lists[action][protocol], each in the order of the entries in the rule text store.
    std::array<std::array<std::vector<Rule>, 4>, 3> lists;
    // The IP protocols' rules indexed for matching, built with the set (a set whose lists no
    // longer have the sizes the index was built for is matched rule by rule).
    MatchIndex index;

    std::vector<Rule>& list(RuleAction a, RuleProtocol p) {
        return lists[static_cast<std::size_t>(a)][static_cast<std::size_t>(p)];
    }
    const std::vector<Rule>& list(RuleAction a, RuleProtocol p) const {
        return lists[static_cast<std::size_t>(a)][static_cast<std::size_t>(p)];
    }
    std::size_t size() const {
        std::size_t n = 0;
        for (const auto& group : lists)
            for (const auto& l : group) n += l.size();
        return n;
    }
};

}  // namespace corvane

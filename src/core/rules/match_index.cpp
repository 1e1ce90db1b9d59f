/*
 * Sorts a rule set into per-protocol lookup tables, from which matching fetches the rules a frame
 * might pass. buildMatchIndex has indexProtocol number the rules of each protocol and hand them to
 * file, which tries address, port, exact value and content prefix in turn and stops at the first
 * that serves. A key may be used only if a frame without that value is certain to fail the rule,
 * because the matcher looks at nothing but the candidates. The index stores positions instead of
 * pointers, so it belongs to the exact lists it was built from.
 */
#include "rules/match_index.h"

#include <algorithm>
#include <bit>

#include "rules/rule_set.h"

namespace corvane {
namespace {

// A port range of at most this many ports is filed port by port.
constexpr std::uint32_t kMaxIndexedPortRange = 64;
// Content rules are grouped by this many first bytes of their content.
constexpr std::size_t kContentPrefix = 4;
// Address keys in use at most; rules with further masks are filed otherwise.
constexpr std::size_t kMaxMasks = 32;
// Below this many rules a protocol's rules are tested in turn, which is quicker than the index.
constexpr std::size_t kSmallestIndexed = 12;

// Both ends count: 1000 to 1063 is 64 ports and still narrow, 1000 to 1064 is not. A reversed
// range is not narrow, so its rule goes under another key.
bool narrow(std::uint16_t low, std::uint16_t high) {
    return low <= high && std::uint32_t{high} - low < kMaxIndexedPortRange;
}

void fileUnder(ProtocolIndex& index, IndexKey key, std::uint32_t value, std::size_t position) {
    index.byValue.add(key, value, position);
    // Address keys get no bit, since candidatesOf walks masks for them instead.
    if (key < IndexKey::Address) index.keys |= 1u << static_cast<unsigned>(key);
}

bool fileByAddress(ProtocolIndex& index, const Rule& rule, std::size_t position) {
    std::uint32_t mask = 0, address = 0;
    // A negated address names no value the frame must carry, and a zero mask accepts every
    // address, so neither can be a key.
    if (rule.srcNegated != '!' && rule.srcMask != 0) mask = rule.srcMask, address = rule.srcAddr;
    if (rule.dstNegated != '!' && std::popcount(rule.dstMask) > std::popcount(mask))
        mask = rule.dstMask, address = rule.dstAddr;
    if (mask == 0) return false;
    auto at = std::find(index.masks.begin(), index.masks.end(), mask);
    if (at == index.masks.end()) {
        // The rule then falls to the next kind of key; masks already listed go on taking rules.
        if (index.masks.size() == kMaxMasks) return false;
        at = index.masks.insert(at, mask);
    }
    // The position in masks is part of the key, so masks may only grow at its end. The third mask,
    // at position 2, gets Address + 2.
    const auto key = static_cast<IndexKey>(static_cast<unsigned>(IndexKey::Address) + (at - index.masks.begin()));
    fileUnder(index, key, address & mask, position);
    return true;
}

// Both of a frame's ports are looked up, so a rule is found whichever way round it matches.
bool fileByPort(ProtocolIndex& index, const Rule& rule, std::size_t position) {
    std::uint16_t low, high;
    if (narrow(rule.dstPortLow, rule.dstPortHigh)) low = rule.dstPortLow, high = rule.dstPortHigh;
    else if (narrow(rule.srcPortLow, rule.srcPortHigh)) low = rule.srcPortLow, high = rule.srcPortHigh;
    else return false;
    // The counter has 32 bits because a 16-bit one would wrap from 65535 to 0 and never get past a
    // high of 65535.
    for (std::uint32_t port = low; port <= high; ++port) fileUnder(index, IndexKey::Port, port, position);
    return true;
}

// The exact values a rule requires, most selective first. TCP and ICMP fields only count in the
// lists of their protocol, where matching tests them.
bool fileByValue(ProtocolIndex& index, const Rule& rule, RuleProtocol protocol, std::size_t position) {
    const bool tcp = protocol == RuleProtocol::Tcp, icmp = protocol == RuleProtocol::Icmp;
    IndexKey key;
    std::uint32_t value;
    // One key is enough: the rule's other conditions are still tested on each candidate.
    if (tcp && rule.hasSeq) key = IndexKey::Seq, value = rule.seq;
    else if (tcp && rule.hasAck) key = IndexKey::Ack, value = rule.ack;
    else if (rule.hasIpId) key = IndexKey::IpId, value = rule.ipId;
    else if (icmp && rule.hasIcmpId) key = IndexKey::IcmpId, value = rule.icmpId;
    else if (icmp && rule.hasIcmpSeq) key = IndexKey::IcmpSeq, value = rule.icmpSeq;
    else if (rule.hasDsize) key = IndexKey::Dsize, value = rule.dsize;
    else if (rule.hasTtl) key = IndexKey::Ttl, value = rule.ttl;
    else if (icmp && rule.hasItype) key = IndexKey::Itype, value = rule.itype;
    else if (tcp && rule.hasTcpFlags) key = IndexKey::TcpFlags, value = rule.tcpFlags;
    else if (rule.hasTos) key = IndexKey::Tos, value = rule.tos;
    else if (icmp && rule.hasIcode) key = IndexKey::Icode, value = rule.icode;
    else return false;
    fileUnder(index, key, value, position);
    return true;
}

void fileByContent(ProtocolIndex& index, const Rule& rule, std::size_t position) {
    // A content shorter than this is its own prefix.
    const std::string prefix = rule.content.substr(0, kContentPrefix);
    auto group = std::find_if(index.contents.begin(), index.contents.end(),
                              [&](const ProtocolIndex::ContentGroup& g) { return g.prefix == prefix; });
    if (group == index.contents.end()) group = index.contents.insert(group, {prefix, {}});
    group->rules.set(position);
}

void file(ProtocolIndex& index, const Rule& rule, RuleProtocol protocol, std::size_t position) {
    if (fileByAddress(index, rule, position)) return;
    // headerMatches ignores ports for ICMP, so a port key would hide ICMP rules that can pass.
    if (protocol != RuleProtocol::Icmp && fileByPort(index, rule, position)) return;
    if (fileByValue(index, rule, protocol, position)) return;
    if (rule.hasContent) return fileByContent(index, rule, position);
    index.always.set(position);
}

ProtocolIndex indexProtocol(const RuleSet& set, RuleProtocol protocol) {
    ProtocolIndex index;
    const auto& alerts = set.list(RuleAction::Alert, protocol);
    const auto& logs = set.list(RuleAction::Log, protocol);
    const auto& counters = set.list(RuleAction::Counter, protocol);
    index.alerts = alerts.size();
    index.logs = logs.size();
    index.counters = counters.size();
    const std::size_t total = alerts.size() + logs.size() + counters.size();
    // With fewer than 12 or more than 256 rules usable stays false, and decideIpv4 tests the lists
    // in turn.
    if (total < kSmallestIndexed || total > RuleBits::kCapacity) return index;
    std::size_t position = 0;
    // decideByIndex undoes this numbering and relies on the order. With 10 alert and 5 log rules,
    // the first log rule is 10 and the first counter rule 15.
    for (const auto* list : {&alerts, &logs, &counters})
        for (const Rule& rule : *list) file(index, rule, protocol, position++);
    index.usable = true;
    return index;
}

}  // namespace

void RuleBitsMap::add(IndexKey key, std::uint32_t value, std::size_t rule) {
    // At least half the slots stay empty, which ends the probe loops here and in find. A ninth key
    // in 16 slots would need 18, so the table doubles first. Growing replaces the slots, so a
    // pointer from find does not survive it.
    if (2 * (used_ + 1) > slots_.size()) grow();
    const std::uint64_t k = keyOf(key, value);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hashOf(k) & mask;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (slot.key == kEmpty) {
            slot.key = k;
            ++used_;
        }
        if (slot.key == k) {
            slot.rules.set(rule);
            return;
        }
    }
}

const RuleBits* RuleBitsMap::find(IndexKey key, std::uint32_t value) const {
    // Without slots the mask below would be all ones and the probe would read outside the vector.
    if (slots_.empty()) return nullptr;
    const std::uint64_t k = keyOf(key, value);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hashOf(k) & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.key == k) return &slot.rules;
        // Keys are never removed, so an empty slot proves that this one is absent.
        if (slot.key == kEmpty) return nullptr;
    }
}

void RuleBitsMap::grow() {
    std::vector<Slot> old = std::move(slots_);
    // Sizes stay powers of two, so that size - 1 works as a bit mask.
    slots_.assign(old.empty() ? 16 : 2 * old.size(), Slot{});
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
        if (s.key == kEmpty) continue;
        // A key's place depends on the table size, so each is probed anew. The keys are distinct
        // and their number is unchanged, so used_ stays as it is.
        std::size_t i = hashOf(s.key) & mask;
        while (slots_[i].key != kEmpty) i = (i + 1) & mask;
        slots_[i] = s;
    }
}

MatchIndex buildMatchIndex(const RuleSet& set) {
    MatchIndex index;
    // ARP gets no index, since decideArp takes the first rule of each list untested.
    for (RuleProtocol protocol : {RuleProtocol::Tcp, RuleProtocol::Udp, RuleProtocol::Icmp})
        index.protocols[static_cast<std::size_t>(protocol)] = indexProtocol(set, protocol);
    return index;
}

}  // namespace corvane

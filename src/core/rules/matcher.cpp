/*
 * Finds the alert, log and counter rules that apply to one frame and records them in the caller's
 * MatchDecision. decideFrame picks the IPv4 or the ARP path. The IPv4 path reads the header fields
 * once into Headers, then tests either the index's candidates or, when the index does not fit or
 * the trace is open, the whole lists in order. Both ways must decide alike, so whoever loosens a
 * test in headerMatches has to check that candidatesOf still finds every passing rule. Decisions
 * are only added to, so the caller passes a fresh one and keeps the rule set alive while using it.
 */
#include "rules/matcher.h"

#include <cstdio>
#include <memory>

#include "proto/decoded_frame.h"
#include "rules/trace.h"

namespace corvane {

namespace {

// The header fields of one IPv4 frame that rules test, read once. A transport field that lies
// (partly) beyond the frame's end is marked missing; a rule that tests it fails.
struct Headers {
    std::uint8_t protocol = 0;
    std::uint8_t tos = 0, ttl = 0, flagBits = 0;
    std::uint16_t id = 0;
    std::uint32_t src = 0, dst = 0;
    bool hasPorts = false;
    std::uint16_t srcPort = 0, dstPort = 0;
    bool hasIcmpType = false, hasIcmpCode = false, hasIcmpId = false, hasIcmpSeq = false;
    std::uint8_t icmpType = 0, icmpCode = 0;
    std::uint16_t icmpId = 0, icmpSeq = 0;
    bool hasTcpFlags = false, hasSeq = false, hasAck = false;
    std::uint8_t tcpFlags = 0;
    std::uint32_t seq = 0, ack = 0;
    bool hasPayloadSize = false;
    long payloadSize = 0;  // end of the datagram minus end of the transport header; may be negative
    // Stays empty when the transport offset lies beyond the frame. Content search runs over this
    // whole span, transport header included.
    std::span<const std::uint8_t> area;  // from the end of the IPv4 header to the frame's end
};

// Values are copied whether or not their has flag is set, so a reader of Headers must test the
// flag first.
void readHeaders(const DecodedFrame& d, Headers& h) {
    const Ipv4Header ip = d.ip();
    h.protocol = ip.protocol();
    h.tos = ip.typeOfService();
    h.id = ip.identification();
    h.flagBits = static_cast<std::uint8_t>(ip.flags());
    h.ttl = ip.timeToLive();
    h.src = ip.source();
    h.dst = ip.destination();
    const std::size_t t = d.transportOffset;
    // subspan is undefined for an offset beyond the size; an offset equal to the size gives an
    // empty area.
    if (t <= d.bytes.size()) h.area = d.bytes.bytes().subspan(t);

    std::size_t transportLength = UdpHeader::kSize;  // ICMP's fixed part has the same size
    bool transportLengthKnown = true;
    switch (static_cast<IpProtocol>(h.protocol)) {
        case IpProtocol::Icmp: {
            const IcmpHeader icmp = d.icmp();
            h.hasIcmpType = icmp.hasType();
            h.icmpType = icmp.type();
            h.hasIcmpCode = icmp.hasCode();
            h.icmpCode = icmp.code();
            h.hasIcmpId = icmp.hasIdentifier();
            h.icmpId = icmp.identifier();
            h.hasIcmpSeq = icmp.hasSequence();
            h.icmpSeq = icmp.sequence();
            break;
        }
        case IpProtocol::Tcp: {
            const TcpHeader tcp = d.tcp();
            h.hasSeq = tcp.hasSequence();
            h.seq = tcp.sequence();
            h.hasAck = tcp.hasAcknowledgement();
            h.ack = tcp.acknowledgement();
            h.hasTcpFlags = tcp.hasFlags();
            h.tcpFlags = tcp.flags();
            // TCP options make this length vary from frame to frame, so it comes from the header
            // itself.
            transportLength = tcp.headerLength();
            transportLengthKnown = tcp.hasHeaderLength();  // without the data offset there is no payload size
            h.hasPorts = tcp.hasPorts();
            h.srcPort = tcp.sourcePort();
            h.dstPort = tcp.destinationPort();
            break;
        }
        case IpProtocol::Udp: {
            const UdpHeader udp = d.udp();
            h.hasPorts = udp.hasPorts();
            h.srcPort = udp.sourcePort();
            h.dstPort = udp.destinationPort();
            break;
        }
        default: break;
    }
    if (transportLengthKnown) {
        // Ethernet padding after the datagram never counts as payload.
        std::size_t end = d.payloadOffset + std::size_t{ip.totalLength()};
        // A frame cut short ends before its datagram does, so only the bytes present count. With
        // the IPv4 header at 14, a total length of 40 and a 60-byte frame, end is 54. A 20-byte
        // TCP header at 34 also ends at 54, which makes the payload size 0.
        if (end > d.bytes.size()) end = d.bytes.size();
        h.hasPayloadSize = true;
        // Both sides become signed before the subtraction, since an unsigned result would wrap
        // when the datagram ends inside the transport header.
        h.payloadSize = static_cast<long>(end) - static_cast<long>(t + transportLength);
    }
}

bool addressPasses(std::uint32_t ruleAddr, std::uint32_t mask, char negated, std::uint32_t x) {
    const bool same = ((ruleAddr ^ x) & mask) == 0;
    return same != (negated == '!');
}

// A rule open to all ports on both sides passes even a frame whose ports are missing; any other
// range needs them. A one-way rule is tried as written, a two-way rule also with the frame's ports
// exchanged.
bool portsPass(const Rule& rule, const Headers& h) {
    const bool srcAny = rule.srcPortLow == 0 && rule.srcPortHigh == 65535;
    const bool dstAny = rule.dstPortLow == 0 && rule.dstPortHigh == 65535;
    if (srcAny && dstAny) return true;  // nothing to read
    if (!h.hasPorts) return false;
    const auto in = [](std::uint16_t v, std::uint16_t low, std::uint16_t high) { return low <= v && v <= high; };
    if (in(h.srcPort, rule.srcPortLow, rule.srcPortHigh) && in(h.dstPort, rule.dstPortLow, rule.dstPortHigh))
        return true;
    return rule.direction == kBothWays && in(h.dstPort, rule.srcPortLow, rule.srcPortHigh) &&
           in(h.srcPort, rule.dstPortLow, rule.dstPortHigh);
}

bool headerMatches(const Rule& rule, const Headers& h) {
    if (!(addressPasses(rule.srcAddr, rule.srcMask, rule.srcNegated, h.src) &&
          addressPasses(rule.dstAddr, rule.dstMask, rule.dstNegated, h.dst))) {
        // Only a two-way rule gets a second try, with the frame's addresses exchanged.
        if (rule.direction != kBothWays) return false;
        if (!(addressPasses(rule.srcAddr, rule.srcMask, rule.srcNegated, h.dst) &&
              addressPasses(rule.dstAddr, rule.dstMask, rule.dstNegated, h.src)))
            return false;
    }
    if (rule.hasTtl && rule.ttl != h.ttl) return false;
    if (rule.hasTos && rule.tos != h.tos) return false;
    if (rule.hasIpId && rule.ipId != h.id) return false;
    // The flag bits must be equal as a whole: a rule naming one bit fails a frame that has another
    // set as well. The same holds for tcpFlags below, where 0x02 does not match 0x12.
    if (rule.hasFragbits && rule.fragbits != h.flagBits) return false;
    // The comparison is made in long, so a negative size cannot pass for a large unsigned one.
    if (rule.hasDsize && !(h.hasPayloadSize && h.payloadSize >= 0 && h.payloadSize == long{rule.dsize}))
        return false;
    switch (static_cast<IpProtocol>(h.protocol)) {
        case IpProtocol::Icmp:
            if (rule.hasItype && !(h.hasIcmpType && rule.itype == h.icmpType)) return false;
            if (rule.hasIcode && !(h.hasIcmpCode && rule.icode == h.icmpCode)) return false;
            if (rule.hasIcmpId && !(h.hasIcmpId && rule.icmpId == h.icmpId)) return false;
            if (rule.hasIcmpSeq && !(h.hasIcmpSeq && rule.icmpSeq == h.icmpSeq)) return false;
            return true;
        case IpProtocol::Udp:
            return portsPass(rule, h);
        case IpProtocol::Tcp:
            if (rule.hasTcpFlags && !(h.hasTcpFlags && rule.tcpFlags == h.tcpFlags)) return false;
            if (rule.hasSeq && !(h.hasSeq && rule.seq == h.seq)) return false;
            if (rule.hasAck && !(h.hasAck && rule.ack == h.ack)) return false;
            return portsPass(rule, h);
        // decideIpv4 returns before matching for other protocols, so its frames do not get here.
        default:
            return true;
    }
}

void traceCompares(long compares) {
    char text[64];
    // The fixed text takes 31 characters and a 64-bit long at most 20, so the line fits. That
    // matters because snprintf returns the full length even when it cuts the text, and the view
    // below relies on it.
    const int n = std::snprintf(text, sizeof text, "contents: %ld compares for match\r\n", compares);
    if (n > 0) trace(std::string_view(text, static_cast<std::size_t>(n)));
}

bool contentMatches(const Rule& rule, const Headers& h) {
    if (!rule.hasContent) return true;
    // The two searches agree on the result, but only the plain one yields the count the trace
    // reports. A failed search traces no count.
    if (!traceOpen()) return fastContentSearch(h.area, rule.content);
    long compares = 0;
    if (!plainContentSearch(h.area, rule.content, compares)) return false;
    traceCompares(compares);
    return true;
}

// The header tests are cheap and come first, so the area is searched only for rules whose header
// part passed.
bool rulePasses(const Rule& rule, const Headers& h) { return headerMatches(rule, h) && contentMatches(rule, h); }

// The index's candidates for the frame: every rule filed under one of the frame's values, the
// rules whose content prefix occurs in the frame, and the rules filed under no key.
RuleBits candidatesOf(const ProtocolIndex& index, const Headers& h) {
    RuleBits candidates = index.always;
    const auto add = [&](IndexKey key, std::uint32_t value) {
        if (const RuleBits* rules = index.byValue.find(key, value)) candidates |= *rules;
    };
    for (std::size_t i = 0; i < index.masks.size(); ++i) {
        const auto key = static_cast<IndexKey>(static_cast<unsigned>(IndexKey::Address) + i);
        add(key, h.src & index.masks[i]);
        add(key, h.dst & index.masks[i]);
    }
    // A rule filed by port tests a narrow range and fails without ports, so skipping the lookup
    // loses nothing. The has flags below work the same way.
    if (index.uses(IndexKey::Port) && h.hasPorts) {
        add(IndexKey::Port, h.srcPort);
        add(IndexKey::Port, h.dstPort);
    }
    if (index.uses(IndexKey::Ttl)) add(IndexKey::Ttl, h.ttl);
    if (index.uses(IndexKey::Tos)) add(IndexKey::Tos, h.tos);
    if (index.uses(IndexKey::IpId)) add(IndexKey::IpId, h.id);
    // The range is checked before the cast, which would turn a negative size into a large number.
    if (index.uses(IndexKey::Dsize) && h.hasPayloadSize && h.payloadSize >= 0 && h.payloadSize <= 0xFFFF)
        add(IndexKey::Dsize, static_cast<std::uint32_t>(h.payloadSize));
    if (index.uses(IndexKey::TcpFlags) && h.hasTcpFlags) add(IndexKey::TcpFlags, h.tcpFlags);
    if (index.uses(IndexKey::Seq) && h.hasSeq) add(IndexKey::Seq, h.seq);
    if (index.uses(IndexKey::Ack) && h.hasAck) add(IndexKey::Ack, h.ack);
    if (index.uses(IndexKey::Itype) && h.hasIcmpType) add(IndexKey::Itype, h.icmpType);
    if (index.uses(IndexKey::Icode) && h.hasIcmpCode) add(IndexKey::Icode, h.icmpCode);
    if (index.uses(IndexKey::IcmpId) && h.hasIcmpId) add(IndexKey::IcmpId, h.icmpId);
    if (index.uses(IndexKey::IcmpSeq) && h.hasIcmpSeq) add(IndexKey::IcmpSeq, h.icmpSeq);
    // A content cannot occur where its first bytes do not, so a missing prefix rules out the whole
    // group. A prefix that is found proves nothing yet, and rulePasses still searches for the full
    // content.
    for (const ProtocolIndex::ContentGroup& group : index.contents)
        if (fastContentSearch(h.area, group.prefix)) candidates |= group.rules;
    return candidates;
}

// Tests the candidates alone, in rule order: the same first alert and log rule and the same
// counted slots as testing every rule, since every rule the frame passes is a candidate.
void decideByIndex(const ProtocolIndex& index, const std::vector<Rule>& alerts, const std::vector<Rule>& logs,
                   const std::vector<Rule>& counters, const Headers& h, MatchDecision& d) {
    // The callback always returns true: counter rules have the highest positions, so the walk must
    // go on after an alert and a log rule are found. With 10 alert and 5 log rules, position 12
    // becomes log rule 2 and position 16 becomes counter rule 1.
    candidatesOf(index, h).forEachUntil([&](std::size_t position) {
        if (position < alerts.size()) {
            // Once an alert rule is set the later ones are skipped untested, which keeps the first
            // in list order.
            if (!d.alert && rulePasses(alerts[position], h)) d.alert = &alerts[position];
            return true;
        }
        position -= alerts.size();
        if (position < logs.size()) {
            if (!d.log && rulePasses(logs[position], h)) d.log = &logs[position];
            return true;
        }
        const Rule& rule = counters[position - logs.size()];
        // Two passing rules with the same counterId fill two entries. Once counted is full,
        // further ones are dropped.
        if (rulePasses(rule, h) && rule.hasCounterId && d.countedSlots < d.counted.size())
            d.counted[d.countedSlots++] = rule.counterId;
        return true;
    });
}

void decideIpv4(const RuleSet& rules, const DecodedFrame& frame, MatchDecision& d) {
    RuleProtocol protocol;
    switch (static_cast<IpProtocol>(frame.ip().protocol())) {
        case IpProtocol::Icmp: protocol = RuleProtocol::Icmp; break;
        case IpProtocol::Tcp: protocol = RuleProtocol::Tcp; break;
        case IpProtocol::Udp: protocol = RuleProtocol::Udp; break;
        // For other protocols the decision stays as the caller passed it, with no rule set.
        default: return;
    }
    Headers h;
    readHeaders(frame, h);

    const auto& alerts = rules.list(RuleAction::Alert, protocol);
    const auto& logs = rules.list(RuleAction::Log, protocol);
    const auto& counters = rules.list(RuleAction::Counter, protocol);
    // With the trace open every alert rule is tested in turn, so that the trace tells each one.
    const ProtocolIndex& index = rules.index.protocols[static_cast<std::size_t>(protocol)];
    // The sizes catch an index that was not built for lists of this length. They do not show a
    // rule changed in place, so any edit of the lists calls for buildMatchIndex again.
    if (index.usable && index.alerts == alerts.size() && index.logs == logs.size() &&
        index.counters == counters.size() && !traceOpen()) {
        decideByIndex(index, alerts, logs, counters, h, d);
        return;
    }

    // The two halves of rulePasses are written out here so that a trace text can come between
    // them.
    for (const Rule& rule : alerts) {
        trace("checking alert node\r\n");
        if (!headerMatches(rule, h)) continue;
        trace("ip header matches\r\n");
        if (!contentMatches(rule, h)) continue;
        d.alert = &rule;
        break;
    }
    for (const Rule& rule : logs) {
        if (rulePasses(rule, h)) {
            d.log = &rule;
            break;
        }
    }
    // Unlike the loops above this one has no break, since each passing counter rule counts.
    for (const Rule& rule : counters) {
        if (rulePasses(rule, h) && rule.hasCounterId && d.countedSlots < d.counted.size())
            d.counted[d.countedSlots++] = rule.counterId;
    }
}

// The three lists are independent: an empty one leaves its field alone, and the sender is recorded
// even when all are empty.
void decideArp(const RuleSet& rules, MatchDecision& d) {
    const auto& alerts = rules.list(RuleAction::Alert, RuleProtocol::Arp);
    if (!alerts.empty()) d.alert = &alerts.front();
    const auto& logs = rules.list(RuleAction::Log, RuleProtocol::Arp);
    if (!logs.empty()) d.log = &logs.front();
    const auto& counters = rules.list(RuleAction::Counter, RuleProtocol::Arp);
    if (!counters.empty() && counters.front().hasCounterId) d.counted[d.countedSlots++] = counters.front().counterId;
    d.arpSender = true;
}

}  // namespace

// Finding "ab" in "aab" takes two compares at start 0 and two at start 1, so compares ends at 4.
// An empty content is found at once with 0 compares.
bool plainContentSearch(std::span<const std::uint8_t> area, std::string_view content, long& compares) {
    compares = 0;
    const std::size_t n = content.size();
    for (std::size_t start = 0;; ++start) {
        std::size_t j = 0;
        for (; j < n; ++j) {
            // A later start has even less room before the end, so giving up here misses no
            // occurrence.
            if (start + j >= area.size()) return false;
            ++compares;
            // The cast keeps bytes from 0x80 up comparable, since a signed char would be negative
            // and never equal the area's byte.
            if (area[start + j] != static_cast<std::uint8_t>(content[j])) break;
        }
        if (j == n) return true;
    }
}

bool fastContentSearch(std::span<const std::uint8_t> area, std::string_view content) {
    // The view carries its length, so zero bytes in the area do not end the search.
    const std::string_view haystack(reinterpret_cast<const char*>(area.data()), area.size());
    return haystack.find(content) != std::string_view::npos;
}

void decideFrame(const RuleSet& rules, const DecodedFrame& frame, MatchDecision& d) {
    if (frame.network() == NetworkLayer::Ipv4)
        decideIpv4(rules, frame, d);
    else if (frame.isArp() && frame.arp().hasSender())
        decideArp(rules, d);
}

void decideFrame(const RuleSet& rules, const DispatchedFrame& frame, MatchDecision& d) {
    // The decision points into the rules and not into the frame, so the decoded frame may go when
    // this call returns.
    decideFrame(rules, decodeFrame(frame.bytes, frame.frameType, frame.payloadOffset), d);
}

}  // namespace corvane

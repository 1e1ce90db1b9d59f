#include "tools/echo_answer.h"

#include "proto/icmp_header.h"
#include "proto/ipv4_header.h"
#include "util/byte_reader.h"

namespace corvane {

namespace {

// The identifier and sequence number of an ICMP header as they stand on the wire.
std::array<std::uint8_t, 4> idSeqOf(const IcmpHeader& icmp) {
    const std::uint16_t id = icmp.identifier(), seq = icmp.sequence();
    return {static_cast<std::uint8_t>(id >> 8), static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(seq >> 8),
            static_cast<std::uint8_t>(seq)};
}

bool sameIdSeq(const IcmpHeader& icmp, const EchoMatch& match) {
    return icmp.hasIdentifier() && icmp.hasSequence() && idSeqOf(icmp) == match.idSeq;
}

// Length of the IPv4 header, or 0 when there is no valid one that fits.
std::size_t ipv4HeaderLength(const Ipv4Header& ip) {
    if (!ip.whole()) return 0;
    const std::size_t length = ip.headerLength();
    if (ip.version() != 4 || length < Ipv4Header::kSize || !ip.covers(length)) return 0;
    return length;
}

// The ICMP message: an echo reply with our identifier and sequence, or an error whose quoted
// datagram is our echo request to our destination.
std::optional<std::uint8_t> matchIcmpAt(const ByteReader& r, const IcmpHeader& icmp, const EchoMatch& match) {
    if (!icmp.whole()) return std::nullopt;
    const std::uint8_t type = icmp.type();
    if (type == kIcmpEchoReply) {
        if (!sameIdSeq(icmp, match)) return std::nullopt;
        return type;
    }
    if (type != kIcmpDestinationUnreachable && type != kIcmpTimeExceeded) return std::nullopt;
    const Ipv4Header quoted(r, icmp.quotedOffset());
    if (!ipv4HeaderLength(quoted)) return std::nullopt;
    if (quoted.protocol() != IpProtocol::Icmp || quoted.destination() != match.destination) return std::nullopt;
    const IcmpHeader echo(r, quoted.transportOffset());
    if (!echo.whole() || echo.type() != kIcmpEchoRequest || !sameIdSeq(echo, match)) return std::nullopt;
    return type;
}

}  // namespace

EchoMatch echoMatchFor(std::span<const std::uint8_t> request, Ipv4 destination) {
    EchoMatch m;
    m.destination = destination;
    m.idSeq = idSeqOf(IcmpHeader(ByteReader(request), 0));
    return m;
}

std::optional<IcmpAnswer> matchRawAnswer(std::span<const std::uint8_t> datagram, const EchoMatch& match) {
    const ByteReader r(datagram);
    const Ipv4Header ip(r, 0);
    const std::size_t headerLength = ipv4HeaderLength(ip);
    if (!headerLength || ip.protocol() != IpProtocol::Icmp) return std::nullopt;
    const auto type = matchIcmpAt(r, IcmpHeader(r, ip.transportOffset()), match);
    if (!type) return std::nullopt;
    return IcmpAnswer{*type, ip.source()};
}

std::optional<IcmpAnswer> matchIcmpAnswer(std::span<const std::uint8_t> icmp, Ipv4 responder, const EchoMatch& match) {
    const ByteReader r(icmp);
    const auto type = matchIcmpAt(r, IcmpHeader(r, 0), match);
    if (!type) return std::nullopt;
    return IcmpAnswer{*type, responder};
}

bool isOurEchoRequest(std::span<const std::uint8_t> icmp, const EchoMatch& match) {
    const IcmpHeader header(ByteReader(icmp), 0);
    return header.whole() && header.type() == kIcmpEchoRequest && sameIdSeq(header, match);
}

}  // namespace corvane

#include "tools/echo_answer.h"

#include <algorithm>

#include "util/byte_reader.h"

namespace corvane {

namespace {

constexpr std::uint8_t kProtocolIcmp = 1;

bool sameIdSeq(const ByteReader& r, std::size_t offset, const EchoMatch& match) {
    const auto bytes = r.slice(offset, 4);
    return bytes.size() == 4 && std::equal(bytes.begin(), bytes.end(), match.idSeq.begin());
}

// Length of the IPv4 header at offset, or 0 when there is no valid one that fits.
std::size_t ipv4HeaderLength(const ByteReader& r, std::size_t offset) {
    if (!r.has(offset, 20)) return 0;
    const std::uint8_t first = r.u8(offset);
    const std::size_t length = std::size_t{first & 0x0Fu} * 4;
    if ((first >> 4) != 4 || length < 20 || !r.has(offset, length)) return 0;
    return length;
}

// The ICMP message at offset: an echo reply with our identifier and sequence, or an error whose
// quoted datagram is our echo request to our destination.
std::optional<std::uint8_t> matchIcmpAt(const ByteReader& r, std::size_t offset, const EchoMatch& match) {
    if (!r.has(offset, 8)) return std::nullopt;
    const std::uint8_t type = r.u8(offset);
    if (type == kIcmpEchoReply) {
        if (!sameIdSeq(r, offset + 4, match)) return std::nullopt;
        return type;
    }
    if (type != kIcmpDestinationUnreachable && type != kIcmpTimeExceeded) return std::nullopt;
    const std::size_t quoted = offset + 8;
    const std::size_t quotedLength = ipv4HeaderLength(r, quoted);
    if (!quotedLength) return std::nullopt;
    if (r.u8(quoted + 9) != kProtocolIcmp || r.be32(quoted + 16) != match.destination) return std::nullopt;
    const std::size_t echo = quoted + quotedLength;
    if (!r.has(echo, 8) || r.u8(echo) != kIcmpEchoRequest || !sameIdSeq(r, echo + 4, match)) return std::nullopt;
    return type;
}

}  // namespace

EchoMatch echoMatchFor(std::span<const std::uint8_t> request, Ipv4 destination) {
    EchoMatch m;
    m.destination = destination;
    const ByteReader r(request);
    for (std::size_t i = 0; i < 4; ++i) m.idSeq[i] = r.u8(4 + i);
    return m;
}

std::optional<IcmpAnswer> matchRawAnswer(std::span<const std::uint8_t> datagram, const EchoMatch& match) {
    const ByteReader r(datagram);
    const std::size_t headerLength = ipv4HeaderLength(r, 0);
    if (!headerLength || r.u8(9) != kProtocolIcmp) return std::nullopt;
    const auto type = matchIcmpAt(r, headerLength, match);
    if (!type) return std::nullopt;
    return IcmpAnswer{*type, r.be32(12)};
}

std::optional<IcmpAnswer> matchIcmpAnswer(std::span<const std::uint8_t> icmp, Ipv4 responder, const EchoMatch& match) {
    const auto type = matchIcmpAt(ByteReader(icmp), 0, match);
    if (!type) return std::nullopt;
    return IcmpAnswer{*type, responder};
}

bool isOurEchoRequest(std::span<const std::uint8_t> icmp, const EchoMatch& match) {
    const ByteReader r(icmp);
    return r.has(0, 8) && r.u8(0) == kIcmpEchoRequest && sameIdSeq(r, 4, match);
}

}  // namespace corvane

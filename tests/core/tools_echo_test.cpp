#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include <vector>

#include "tools/echo_answer.h"
#include "tools/echo_request.h"

namespace corvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(InternetChecksum, KnownValuesEvenAndOddLengths) {
    // The worked example of RFC 1071: the sum of these words is 0xDDF2.
    EXPECT_EQ(internetChecksum(Bytes{0x00, 0x01, 0xF2, 0x03, 0xF4, 0xF5, 0xF6, 0xF7}), 0x220D);
    // An odd last byte is padded with a zero behind it.
    EXPECT_EQ(internetChecksum(Bytes{0x12}), static_cast<std::uint16_t>(~0x1200));
    // Carries that need folding twice.
    EXPECT_EQ(internetChecksum(Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x02}), static_cast<std::uint16_t>(~0x0002));
    EXPECT_EQ(internetChecksum(Bytes{}), 0xFFFF);
}

TEST(EchoRequest, LayoutAndChecksum) {
    const EchoRequest r = buildEchoRequest(0x1234, 0x0102, 0xA1B2C3D4);
    EXPECT_EQ(r[0], 8);
    EXPECT_EQ(r[1], 0);
    EXPECT_EQ(r[4], 0x34);  // identifier, little-endian
    EXPECT_EQ(r[5], 0x12);
    EXPECT_EQ(r[6], 0x02);  // sequence number, little-endian
    EXPECT_EQ(r[7], 0x01);
    EXPECT_EQ(r[8], 0);
    EXPECT_EQ(r[9], 0xD4);  // clock, little-endian
    EXPECT_EQ(r[12], 0xA1);
    for (std::size_t i = 0; i < 32; ++i) EXPECT_EQ(r[13 + i], 0x20 + i);
    // A correct checksum makes the whole message sum to zero.
    EXPECT_EQ(internetChecksum(r), 0);
}

// Builds an IPv4 header of headerLength bytes (options zero) followed by payload.
Bytes ipDatagram(std::uint32_t source, std::uint32_t destination, const Bytes& payload, std::size_t headerLength = 20) {
    Bytes d(headerLength, 0);
    d[0] = static_cast<std::uint8_t>(0x40 | (headerLength / 4));
    d[8] = 64;
    d[9] = 1;
    for (int i = 0; i < 4; ++i) {
        d[12 + i] = static_cast<std::uint8_t>(source >> (24 - 8 * i));
        d[16 + i] = static_cast<std::uint8_t>(destination >> (24 - 8 * i));
    }
    std::copy(payload.begin(), payload.end(), std::back_inserter(d));
    return d;
}

Bytes icmp(std::uint8_t type, std::uint8_t b4, std::uint8_t b5, std::uint8_t b6, std::uint8_t b7,
           const Bytes& rest = {}) {
    Bytes m{type, 0, 0, 0, b4, b5, b6, b7};
    std::copy(rest.begin(), rest.end(), std::back_inserter(m));
    return m;
}

constexpr std::uint32_t kUs = 0x0A000001;      // 10.0.0.1
constexpr std::uint32_t kTarget = 0x0A000202;  // 10.0.2.2
constexpr std::uint32_t kRouter = 0x0A000101;  // 10.0.1.1

TEST(EchoAnswer, AcceptsOnlyAnswersToOurRequest) {
    const EchoRequest ours = buildEchoRequest(0x1234, 7, 0);
    const EchoMatch match = echoMatchFor(ours, kTarget);
    const Bytes ourRequest(ours.begin(), ours.end());
    const Bytes othersRequest = [] {
        const EchoRequest r = buildEchoRequest(0x4321, 7, 0);
        return Bytes(r.begin(), r.end());
    }();
    auto quoting = [](std::uint32_t to, const Bytes& request, std::size_t quotedHeader = 20) {
        Bytes q = ipDatagram(kUs, to, request, quotedHeader);
        q.resize(q.size() - request.size() + 8);  // routers quote the header and 8 bytes
        return q;
    };
    Bytes quotedShort = quoting(kTarget, ourRequest);
    quotedShort.pop_back();
    struct Case {
        const char* name;
        Bytes datagram;
        bool accepted;
        std::uint8_t type;
        std::uint32_t responder;
    };
    const std::vector<Case> cases = {
        {"our echo reply", ipDatagram(kTarget, kUs, icmp(0, 0x34, 0x12, 7, 0)), true, 0, kTarget},
        {"echo reply, header with options", ipDatagram(kTarget, kUs, icmp(0, 0x34, 0x12, 7, 0), 32), true, 0, kTarget},
        {"echo reply to another identifier", ipDatagram(kTarget, kUs, icmp(0, 0x21, 0x43, 7, 0)), false, 0, 0},
        {"echo reply to another sequence", ipDatagram(kTarget, kUs, icmp(0, 0x34, 0x12, 8, 0)), false, 0, 0},
        {"someone's echo request", ipDatagram(kTarget, kUs, icmp(8, 0x34, 0x12, 7, 0)), false, 0, 0},
        {"time exceeded quoting ours", ipDatagram(kRouter, kUs, icmp(11, 0, 0, 0, 0, quoting(kTarget, ourRequest))),
         true, 11, kRouter},
        {"unreachable quoting ours with options",
         ipDatagram(kRouter, kUs, icmp(3, 0, 0, 0, 0, quoting(kTarget, ourRequest, 24)), 24), true, 3, kRouter},
        {"time exceeded quoting another's",
         ipDatagram(kRouter, kUs, icmp(11, 0, 0, 0, 0, quoting(kTarget, othersRequest))), false, 0, 0},
        {"time exceeded quoting a request elsewhere",
         ipDatagram(kRouter, kUs, icmp(11, 0, 0, 0, 0, quoting(0x0A090909, ourRequest))), false, 0, 0},
        {"time exceeded quoting too little", ipDatagram(kRouter, kUs, icmp(11, 0, 0, 0, 0, quotedShort)), false, 0, 0},
        {"redirect quoting ours", ipDatagram(kRouter, kUs, icmp(5, 0, 0, 0, 0, quoting(kTarget, ourRequest))), false, 0,
         0},
    };
    for (const Case& c : cases) {
        const auto answer = matchRawAnswer(c.datagram, match);
        EXPECT_EQ(answer.has_value(), c.accepted) << c.name;
        if (answer && c.accepted) {
            EXPECT_EQ(answer->type, c.type) << c.name;
            EXPECT_EQ(answer->responder, c.responder) << c.name;
        }
    }
}

TEST(EchoAnswer, MalformedAndTruncatedDatagramsAreNoAnswer) {
    const EchoRequest ours = buildEchoRequest(0x1234, 7, 0);
    const EchoMatch match = echoMatchFor(ours, kTarget);
    const Bytes reply = ipDatagram(kTarget, kUs, icmp(0, 0x34, 0x12, 7, 0));
    // Every cut short of the ICMP identifier and sequence is refused, never read past.
    for (std::size_t n = 0; n < reply.size(); ++n) {
        EXPECT_FALSE(matchRawAnswer(std::span(reply.data(), n), match)) << n;
    }
    Bytes badVersion = reply;
    badVersion[0] = 0x65;
    EXPECT_FALSE(matchRawAnswer(badVersion, match));
    Bytes shortHeader = reply;
    shortHeader[0] = 0x44;  // 16-byte header
    EXPECT_FALSE(matchRawAnswer(shortHeader, match));
    Bytes longHeader = reply;
    longHeader[0] = 0x4F;  // 60 bytes, more than the datagram holds
    EXPECT_FALSE(matchRawAnswer(longHeader, match));
    Bytes notIcmp = reply;
    notIcmp[9] = 17;
    EXPECT_FALSE(matchRawAnswer(notIcmp, match));
}

TEST(EchoAnswer, DatagramSocketMessagesWithoutIpHeader) {
    const EchoRequest ours = buildEchoRequest(0x1234, 7, 0);
    const EchoMatch match = echoMatchFor(ours, kTarget);
    const auto reply = matchIcmpAnswer(icmp(0, 0x34, 0x12, 7, 0), kTarget, match);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->responder, kTarget);
    EXPECT_FALSE(matchIcmpAnswer(icmp(0, 0x34, 0x12, 6, 0), kTarget, match));
    EXPECT_TRUE(isOurEchoRequest(Bytes(ours.begin(), ours.end()), match));
    EXPECT_FALSE(isOurEchoRequest(icmp(8, 0x34, 0x12, 8, 0), match));
    EXPECT_FALSE(isOurEchoRequest(Bytes{8, 0, 0}, match));
}

}  // namespace
}  // namespace corvane

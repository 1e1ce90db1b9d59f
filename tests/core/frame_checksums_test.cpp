// Recompute checksums: what is filled in, and that receivers would accept the result.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include <vector>

#include "generator/frame_checksums.h"

namespace corvane {
namespace {

// Appends byte by byte: GCC 12 at -O3 misreads vector::insert of a braced list as an overflow.
void appendBytes(std::vector<std::uint8_t>& to, std::initializer_list<std::uint8_t> bytes) {
    for (const std::uint8_t b : bytes) to.push_back(b);
}

using Bytes = std::vector<std::uint8_t>;

// An Ethernet II frame (or 802.3 with LLC and SNAP) carrying IPv4 from 192.168.0.1 to
// 192.168.0.199 with the given protocol, total length and segment; every checksum field wrong.
Bytes ipFrame(std::uint8_t protocol, std::size_t segmentSize, bool snap = false, int totalLengthDelta = 0,
              std::uint16_t fragment = 0x4000) {
    Bytes f = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    if (snap) appendBytes(f, {0x00, 0x40, 0xAA, 0xAA, 0x03, 0x00, 0x00, 0x00, 0x08, 0x00});
    else appendBytes(f, {0x08, 0x00});
    const auto total = static_cast<std::uint16_t>(20 + segmentSize + totalLengthDelta);
    appendBytes(f, {0x45, 0x00, static_cast<std::uint8_t>(total >> 8), static_cast<std::uint8_t>(total), 0x00,
                       0x00, static_cast<std::uint8_t>(fragment >> 8), static_cast<std::uint8_t>(fragment), 0x40,
                       protocol, 0xDE, 0xAD, 0xc0, 0xa8, 0x00, 0x01, 0xc0, 0xa8, 0x00, 0xc7});
    for (std::size_t i = 0; i < segmentSize; ++i) f.push_back(static_cast<std::uint8_t>(0x5A + i * 3));
    return f;
}

std::uint32_t sum(const Bytes& b, std::size_t from, std::size_t n, std::uint32_t s = 0) {
    for (std::size_t i = 0; i < n; i += 2) s += static_cast<std::uint32_t>(b[from + i] << 8 | (i + 1 < n ? b[from + i + 1] : 0));
    return s;
}
std::uint16_t folded(std::uint32_t s) {
    while (s >> 16) s = (s & 0xFFFF) + (s >> 16);
    return static_cast<std::uint16_t>(s);
}

// What a receiver checks: the sum over header (or pseudo-header and segment) is all ones.
bool ipHeaderValid(const Bytes& f, std::size_t ip) { return folded(sum(f, ip, 20)) == 0xFFFF; }
bool transportValid(const Bytes& f, std::size_t ip) {
    const std::size_t total = static_cast<std::size_t>(f[ip + 2] << 8 | f[ip + 3]);
    const std::uint8_t protocol = f[ip + 9];
    std::uint32_t s = 0;
    if (protocol != 1) s = sum(f, ip + 12, 8) + protocol + static_cast<std::uint32_t>(total - 20);
    return folded(sum(f, ip + 20, total - 20, s)) == 0xFFFF;
}

TEST(RecomputeChecksums, KnownHeaderAndEchoRequest) {
    Bytes f = ipFrame(17, 95);  // total length 0x73 as in the classic worked example
    ASSERT_TRUE(recomputeChecksums(f).ipv4Header);
    EXPECT_EQ(f[24], 0xb8);
    EXPECT_EQ(f[25], 0x61);

    Bytes echo = ipFrame(1, 8);
    const Bytes body = {0x08, 0x00, 0x12, 0x34, 0x00, 0x00, 0x00, 0x01};
    std::copy(body.begin(), body.end(), echo.begin() + 34);
    EXPECT_TRUE(recomputeChecksums(echo).transport);
    EXPECT_EQ(echo[36], 0xf7);
    EXPECT_EQ(echo[37], 0xfe);
}

TEST(RecomputeChecksums, WhatIsFilledAndWhatIsLeft) {
    struct Case {
        const char* name;
        Bytes frame;
        bool ipv4, transport;
    } cases[] = {
        {"udp", ipFrame(17, 21), true, true},
        {"tcp", ipFrame(6, 33), true, true},
        {"icmp", ipFrame(1, 40), true, true},
        {"snap tcp", ipFrame(6, 20, true), true, true},
        {"igmp: header only", ipFrame(2, 8), true, false},
        {"tcp segment too short", ipFrame(6, 19), true, false},
        {"total length past the frame", ipFrame(17, 21, false, 1), true, false},
        {"total length inside the header", ipFrame(17, 21, false, -40), true, false},
        {"shorter total length: the segment ends there", ipFrame(17, 21, false, -5), true, true},
        {"a fragment", ipFrame(17, 21, false, 0, 0x2000), true, false},
        {"a later fragment", ipFrame(17, 21, false, 0, 0x0010), true, false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t ip = c.frame[12] == 0x08 ? 14 : 22;
        Bytes before = c.frame;
        const ChecksumsFilled filled = recomputeChecksums(c.frame);
        EXPECT_EQ(filled.ipv4Header, c.ipv4);
        EXPECT_EQ(filled.transport, c.transport);
        EXPECT_TRUE(ipHeaderValid(c.frame, ip));
        if (c.transport) {
            EXPECT_TRUE(transportValid(c.frame, ip));
        }
        // Only the checksum fields change.
        for (std::size_t i = 0; i < before.size(); ++i) {
            const bool field = i == ip + 10 || i == ip + 11 || (c.transport && i >= ip + 20);
            if (!field) {
                EXPECT_EQ(c.frame[i], before[i]) << i;
            }
        }
    }
}

TEST(RecomputeChecksums, FramesWithoutAWholeIpv4HeaderStayAsTheyAre) {
    Bytes arp = ipFrame(17, 8);
    arp[13] = 0x06;
    Bytes v6 = ipFrame(17, 8);
    v6[14] = 0x65;
    Bytes shortIhl = ipFrame(17, 8);
    shortIhl[14] = 0x44;
    Bytes longIhl = ipFrame(17, 8);
    longIhl[14] = 0x4F;  // 60-byte header in a 42-byte frame
    Bytes cut = ipFrame(17, 0);
    cut.resize(30);
    for (Bytes frame : {arp, v6, shortIhl, longIhl, cut, Bytes(13, 0x08), Bytes{}, Bytes(20, 0x00)}) {
        const Bytes before = frame;
        const ChecksumsFilled filled = recomputeChecksums(frame);
        EXPECT_FALSE(filled.ipv4Header);
        EXPECT_FALSE(filled.transport);
        EXPECT_EQ(frame, before);
    }
}

}  // namespace
}  // namespace corvane

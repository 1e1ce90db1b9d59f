#pragma once
// A deterministic generator of mixed test traffic: Ethernet II and 802.3 frames carrying TCP, UDP,
// ICMP, IGMP, ARP, RARP, IPv6 and LLC payloads, in proportions like a busy office segment. Used by
// the benchmarks, the fuzz seeds and the samples.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "records/packet_time.h"

namespace corvane {

struct MixedTraffic {
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    PacketTime time{2026, 12, 4, 31, 9, 0, 0, 0};

    explicit MixedTraffic(std::uint64_t seed = 1) : state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    // The next frame (replaces out) and advances the clock by a few milliseconds.
    void next(std::vector<std::uint8_t>& out);
    std::uint32_t random();
};

// Writes count generated frames as session records; false on a write error.
bool writeMixedSession(std::FILE* file, std::uint64_t count, std::uint64_t seed = 1);

}  // namespace corvane

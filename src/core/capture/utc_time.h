#pragma once
// The time of a frame as capture files from other tools carry it: whole seconds since
// 1970-01-01 00:00:00 UTC and the nanoseconds within that second. Unlike PacketTime (local civil
// time to the millisecond) it is exact and has no daylight-saving ambiguity.
#include <cstdint>

namespace corvane {

struct UtcTime {
    std::int64_t seconds = 0;
    std::uint32_t nanoseconds = 0;  // 0..999,999,999

    friend bool operator==(const UtcTime&, const UtcTime&) = default;
};

}  // namespace corvane

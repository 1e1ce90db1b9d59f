#pragma once
// What a frame read from a pcap or pcapng file carries beyond a row's local time and bytes: its
// exact UTC time, its original length on the wire, and whether its file had nanosecond times.
// Rows keep it so that an export back to pcap or pcapng gives the frame as it was read.
#include <cstdint>

#include "capture/utc_time.h"

namespace corvane {

struct FrameOrigin {
    UtcTime time;
    std::uint32_t originalLength = 0;
    bool nanosecond = false;

    friend bool operator==(const FrameOrigin&, const FrameOrigin&) = default;
};

}  // namespace corvane

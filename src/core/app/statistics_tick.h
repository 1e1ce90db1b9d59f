#pragma once
// The once-a-second statistics tick of a running capture: the texts of the five statistics boxes
// and the traffic graph's sample, from the capture counters.
#include <cstdint>
#include <optional>
#include <string>

namespace corvane {

struct CaptureState;

struct StatisticsTick {
    std::int32_t graphSample = 0;     // k / 10, k the second's rate in units of 1024 bit/s
    std::string throughput;           // the rate of the last second
    std::optional<std::string> peak;  // set when this second beat the peak (a copy of throughput)
    std::string packetCount;          // framesReceived
    std::string bytes;                // bytesReceived through the size formatter
    std::string elapsed;              // "%.2d:%.2d:%.2d"
};

// Counts one elapsed second, takes the second's byte count (leaving 0 behind, atomically, so no
// byte counted meanwhile is lost) and returns what the boxes and the graph show.
StatisticsTick statisticsTick(CaptureState& capture);

// "%.2d:%.2d:%.2d" of hours, minutes and seconds.
std::string elapsedText(std::int32_t seconds);

}  // namespace corvane

#pragma once
// The traffic graph's data: the throughput of the last 30 seconds, one sample a second, and the
// vertical scale the user changes with clicks. Samples are in units of 10 x 1024 bit/s; they are
// kept across captures, so a new capture continues the graph.
#include <array>
#include <cstdint>
#include <string>

namespace corvane {

inline constexpr int kTrafficSamples = 30;
inline constexpr std::int32_t kTrafficScaleMin = 10;
inline constexpr std::int32_t kTrafficScaleStep = 5;
inline constexpr int kTrafficGraphWidth = 150;
inline constexpr int kTrafficGraphHeight = 100;
inline constexpr int kTrafficGridStep = 10;

struct TrafficGraph {
    std::array<std::int32_t, kTrafficSamples> samples{};  // oldest first
    int count = 0;                                        // positions filled, 0..30
    std::int32_t scale = kTrafficScaleMin;                // never below 10
};

// Stores the sample at the next position, or drops the oldest once all 30 are filled.
void addTrafficSample(TrafficGraph& graph, std::int32_t sample);
// Left click: the scale drops by 5 while it is above 10. Right click: it rises by 5.
void lowerTrafficScale(TrafficGraph& graph);
void raiseTrafficScale(TrafficGraph& graph);

// One sample unit in bit/s, and the height of a bar's stub (a sample of 0) in pixels.
inline constexpr std::int64_t kTrafficSampleBits = 10 * 1024;
inline constexpr int kTrafficStub = 5;
inline constexpr int kTrafficBarRoom = kTrafficGraphHeight - kTrafficStub;  // 95 pixels above the stub

// The throughput in bit/s that the top of the graph stands for. At the user's scale s that is
// 95 sample units x 10 / s (about 0.97 Mbit/s at 10). When a sample shown would pass the top at
// that scale, the range widens to the smallest 1, 2 or 5 times a power of ten bit/s that holds
// the tallest sample, so every bar is drawn to scale.
std::int64_t trafficRangeBits(const TrafficGraph& graph);
// True while the range is wider than the user's scale gives.
bool trafficRangeWidened(const TrafficGraph& graph);
// The axis label of the range: the rate text of the statistics boxes ("972.8 kbps", "5.0 Mbps").
std::string trafficRangeLabel(const TrafficGraph& graph);

struct TrafficBar {
    int left, top, right, bottom;  // right and bottom exclusive
};
// The bar of position i (0..29): from (5i, 95 - h) to (5i + 3, 100), where h is v*scale/10 pixels
// (the division truncates), or, while the range is widened, v's share of the range in the 95
// pixels above the stub. A negative sample draws nothing above the bottom.
TrafficBar trafficBar(const TrafficGraph& graph, int position);

}  // namespace corvane

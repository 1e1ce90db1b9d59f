#pragma once
// The traffic graph's data: the throughput of the last 30 seconds, one sample a second, and the
// vertical scale the user changes with clicks. Samples are in units of 10 x 1024 bit/s; they are
// kept across captures, so a new capture continues the graph.
#include <array>
#include <cstdint>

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

struct TrafficBar {
    int left, top, right, bottom;  // right and bottom exclusive
};
// The bar of position i (0..29): from (5i, 95 - v*scale/10) to (5i + 3, 100). Tall bars are cut at
// the top edge, so any sample and scale give a drawable rectangle.
TrafficBar trafficBar(const TrafficGraph& graph, int position);

}  // namespace corvane

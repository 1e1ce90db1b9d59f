#include "app/traffic_graph.h"

#include <algorithm>

namespace corvane {

void addTrafficSample(TrafficGraph& graph, std::int32_t sample) {
    if (graph.count < kTrafficSamples) {
        graph.samples[static_cast<std::size_t>(graph.count++)] = sample;
        return;
    }
    std::shift_left(graph.samples.begin(), graph.samples.end(), 1);
    graph.samples.back() = sample;
}

void lowerTrafficScale(TrafficGraph& graph) {
    if (graph.scale > kTrafficScaleMin) graph.scale -= kTrafficScaleStep;
}

void raiseTrafficScale(TrafficGraph& graph) {
    if (graph.scale <= INT32_MAX - kTrafficScaleStep) graph.scale += kTrafficScaleStep;
}

TrafficBar trafficBar(const TrafficGraph& graph, int position) {
    const std::int64_t v = graph.samples[static_cast<std::size_t>(std::clamp(position, 0, kTrafficSamples - 1))];
    // C++ division truncates towards zero, as the bar heights are meant to.
    const std::int64_t height = v * graph.scale / 10;
    const std::int64_t top = std::clamp<std::int64_t>(95 - height, -1, kTrafficGraphHeight);
    return {5 * position, static_cast<int>(top), 5 * position + 3, kTrafficGraphHeight};
}

}  // namespace corvane

#include "app/traffic_graph.h"

#include <algorithm>
#include <cstdint>

#include "settings/formatters.h"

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

namespace {

std::int64_t tallestSample(const TrafficGraph& graph) {
    std::int64_t tallest = 0;
    for (int i = 0; i < kTrafficSamples; ++i) tallest = std::max<std::int64_t>(tallest, graph.samples[static_cast<std::size_t>(i)]);
    return tallest;
}

// The bar height at the user's scale, in pixels, before any cut.
std::int64_t scaledHeight(std::int64_t sample, std::int32_t scale) {
    // C++ division truncates towards zero, as the bar heights are meant to.
    return sample * scale / 10;
}

}  // namespace

bool trafficRangeWidened(const TrafficGraph& graph) {
    return scaledHeight(tallestSample(graph), graph.scale) > kTrafficBarRoom;
}

std::int64_t trafficRangeBits(const TrafficGraph& graph) {
    if (!trafficRangeWidened(graph))
        return kTrafficBarRoom * kTrafficSampleBits * 10 / std::max(graph.scale, kTrafficScaleMin);
    const std::int64_t needed = tallestSample(graph) * kTrafficSampleBits;
    for (std::int64_t power = 1;; power *= 10) {
        for (const std::int64_t step : {1, 2, 5})
            if (step * power >= needed) return step * power;
    }
}

std::string trafficRangeLabel(const TrafficGraph& graph) {
    const std::int64_t bytes = trafficRangeBits(graph) / 8;
    return formatRate(static_cast<std::int32_t>(std::min<std::int64_t>(bytes, INT32_MAX)));
}

TrafficBar trafficBar(const TrafficGraph& graph, int position) {
    position = std::clamp(position, 0, kTrafficSamples - 1);
    const std::int64_t v = graph.samples[static_cast<std::size_t>(position)];
    const std::int64_t height = trafficRangeWidened(graph)
                                    ? v * kTrafficSampleBits * kTrafficBarRoom / trafficRangeBits(graph)
                                    : scaledHeight(v, graph.scale);
    const std::int64_t top = std::clamp<std::int64_t>(kTrafficBarRoom - height, 0, kTrafficGraphHeight);
    return {5 * position, static_cast<int>(top), 5 * position + 3, kTrafficGraphHeight};
}

}  // namespace corvane

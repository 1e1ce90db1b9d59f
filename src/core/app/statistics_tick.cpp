#include "app/statistics_tick.h"

#include <cstdio>

#include "capture/capture_state.h"
#include "settings/formatters.h"

namespace corvane {

std::string elapsedText(std::int32_t seconds) {
    char text[48];
    std::snprintf(text, sizeof text, "%.2d:%.2d:%.2d", seconds / 3600, (seconds / 60) % 60, seconds % 60);
    return text;
}

StatisticsTick statisticsTick(CaptureState& capture) {
    StatisticsTick tick;
    const std::int32_t second = capture.bytesThisSecond.exchange(0);
    const std::uint32_t k = (static_cast<std::uint32_t>(second) * 8u) >> 10;
    const std::int32_t elapsed = capture.elapsedSeconds.fetch_add(1) + 1;
    const bool newPeak = static_cast<std::int32_t>(k) > capture.peakKbps.load();
    if (newPeak) capture.peakKbps.store(static_cast<std::int32_t>(k));
    tick.graphSample = static_cast<std::int32_t>(k / 10);
    tick.throughput = formatRate(second);
    if (newPeak) tick.peak = tick.throughput;
    tick.packetCount = std::to_string(capture.framesReceived.load());
    tick.bytes = formatSize(capture.bytesReceived.load());
    tick.elapsed = elapsedText(elapsed);
    return tick;
}

}  // namespace corvane

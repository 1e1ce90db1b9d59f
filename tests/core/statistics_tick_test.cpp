#include <gtest/gtest.h>

#include "app/statistics_tick.h"
#include "capture/capture_state.h"

namespace corvane {
namespace {

TEST(StatisticsTick, OneSecondGivesTheBoxTextsAndTheGraphSample) {
    const struct {
        std::int32_t second;
        std::int32_t peakBefore;
        std::int32_t graphSample;
        const char* throughput;
        bool newPeak;
    } kCases[] = {
        {1000000, 0, 781, "8.0 Mbps", true},  // k = 7812
        {1000000, 7812, 781, "8.0 Mbps", false},
        {1000000, 7811, 781, "8.0 Mbps", true},
        {125, 0, 0, "1.0 kbps", false},  // k = 0 does not beat a peak of 0
        {128, 0, 0, "1.0 kbps", true},   // k = 1
        {0, 0, 0, "0.0 kbps", false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.second);
        CaptureState cs;
        cs.bytesThisSecond = c.second;
        cs.peakKbps = c.peakBefore;
        cs.framesReceived = 4242;
        cs.bytesReceived = 1536;
        const StatisticsTick t = statisticsTick(cs);
        EXPECT_EQ(t.graphSample, c.graphSample);
        EXPECT_EQ(t.throughput, c.throughput);
        EXPECT_EQ(t.peak.has_value(), c.newPeak);
        if (t.peak) {
            EXPECT_EQ(*t.peak, t.throughput);
        }
        EXPECT_EQ(t.packetCount, "4242");
        EXPECT_EQ(t.bytes, "1.5 kB");
        EXPECT_EQ(t.elapsed, "00:00:01");
        EXPECT_EQ(cs.bytesThisSecond, 0);
        EXPECT_EQ(cs.elapsedSeconds, 1);
    }
}

TEST(StatisticsTick, ElapsedTimeShowsHoursMinutesAndSeconds) {
    const struct {
        std::int32_t seconds;
        const char* text;
    } kCases[] = {{0, "00:00:00"}, {59, "00:00:59"}, {3725, "01:02:05"}, {360000, "100:00:00"}};
    for (const auto& c : kCases) EXPECT_EQ(elapsedText(c.seconds), c.text);

    CaptureState cs;
    cs.elapsedSeconds = 3724;
    EXPECT_EQ(statisticsTick(cs).elapsed, "01:02:05");
}

}  // namespace
}  // namespace corvane

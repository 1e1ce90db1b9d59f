#include <gtest/gtest.h>

#include <vector>

#include "app/traffic_graph.h"

namespace corvane {
namespace {

TEST(TrafficGraph, ThirtySamplesThenTheOldestIsDropped) {
    TrafficGraph g;
    for (int i = 1; i <= 30; ++i) addTrafficSample(g, i);
    EXPECT_EQ(g.count, 30);
    EXPECT_EQ(g.samples.front(), 1);
    addTrafficSample(g, 31);
    EXPECT_EQ(g.count, 30);
    EXPECT_EQ(g.samples.front(), 2);
    EXPECT_EQ(g.samples.back(), 31);
    const TrafficBar newest = trafficBar(g, 29);
    EXPECT_EQ(newest.left, 145);
    EXPECT_EQ(newest.right, 148);
}

TEST(TrafficGraph, BarTopsFollowSampleAndScale) {
    const struct {
        std::int32_t sample, scale;
        int top;
    } kCases[] = {
        {0, 10, 95},     // the 5-pixel stub of an empty position
        {1, 10, 94},     // one pixel per sample unit at scale 10
        {95, 10, 0},     // reaches the top
        {120, 15, 37},   // 180 pixels at scale 15 would pass the top: the range widens to 2 Mbit/s
        {3, 15, 91},     // 45 / 10 truncates to 4
        {2147483647, 2147483645, 54},  // no overflow on any sample and scale (a 50 Tbit/s range)
        {-20, 10, 100},  // a negative sample draws nothing above the bottom
    };
    for (const auto& c : kCases) {
        TrafficGraph g;
        g.scale = c.scale;
        addTrafficSample(g, c.sample);
        const TrafficBar bar = trafficBar(g, 0);
        EXPECT_EQ(bar.top, c.top) << c.sample << " at " << c.scale;
        EXPECT_EQ(bar.bottom, 100);
        EXPECT_EQ(bar.left, 0);
        EXPECT_EQ(bar.right, 3);
    }
}

TEST(TrafficGraph, ClicksMoveTheScaleInStepsOfFiveNeverBelowTen) {
    TrafficGraph g;
    lowerTrafficScale(g);
    EXPECT_EQ(g.scale, 10);
    raiseTrafficScale(g);
    raiseTrafficScale(g);
    EXPECT_EQ(g.scale, 20);
    lowerTrafficScale(g);
    EXPECT_EQ(g.scale, 15);
}

TEST(TrafficGraph, RangeAndItsLabelFollowTheScaleAndWidenForTallSamples) {
    const struct {
        std::vector<std::int32_t> samples;
        std::int32_t scale;
        std::int64_t rangeBits;
        const char* label;
        std::vector<int> tops;  // of the samples' bars, in order
    } kCases[] = {
        // The user's scale: 95 units (972,800 bit/s) at 10, fewer at higher scales.
        {{}, 10, 972800, "972.8 kbps", {}},
        {{95, 40, 0}, 10, 972800, "972.8 kbps", {0, 55, 95}},
        {{60}, 15, 648533, "648.5 kbps", {5}},
        {{5}, 100, 97280, "97.2 kbps", {45}},
        {{20}, 100, 500000, "500.0 kbps", {57}},  // 200 pixels at scale 100: widened
        // A 3.3 Mbit/s burst (322 units) at scale 10: 5 Mbit/s at the top, every bar to scale.
        {{322, 161, 32}, 10, 5000000, "5.0 Mbps", {33, 64, 89}},
        // A burst that fits only at a lower scale: 1 Mbit/s holds 97 units.
        {{97, 48}, 10, 1000000, "1.0 Mbps", {1, 49}},
        {{50, 20}, 20, 1000000, "1.0 Mbps", {47, 76}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        TrafficGraph g;
        g.scale = c.scale;
        for (std::int32_t v : c.samples) addTrafficSample(g, v);
        EXPECT_EQ(trafficRangeBits(g), c.rangeBits);
        EXPECT_EQ(trafficRangeLabel(g), c.label);
        for (std::size_t i = 0; i < c.tops.size(); ++i) EXPECT_EQ(trafficBar(g, static_cast<int>(i)).top, c.tops[i]) << i;
    }

    // The range narrows again once the burst has left the 30 seconds shown.
    TrafficGraph g;
    addTrafficSample(g, 322);
    EXPECT_EQ(trafficRangeLabel(g), "5.0 Mbps");
    for (int i = 0; i < 30; ++i) addTrafficSample(g, 10);
    EXPECT_EQ(trafficRangeLabel(g), "972.8 kbps");
    EXPECT_EQ(trafficBar(g, 29).top, 85);
}

}  // namespace
}  // namespace corvane

#include <gtest/gtest.h>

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
        {120, 15, -1},   // 95 - 180: the bar fills the whole height
        {3, 15, 91},     // 45 / 10 truncates to 4
        {2147483647, 2147483645, -1},  // no overflow on any sample and scale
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

}  // namespace
}  // namespace corvane

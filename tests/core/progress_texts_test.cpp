#include <gtest/gtest.h>

#include <cstdint>

#include "app/progress_texts.h"

namespace corvane {
namespace {

TEST(ProgressTexts, PercentOfAnySizeWithoutOverflow) {
    constexpr std::int64_t kHuge = INT64_MAX;
    const struct {
        std::int64_t done, total;
        int percent;
    } kCases[] = {
        {0, 100, 0},       {1, 3, 33},          {2, 3, 66},      {3, 3, 100},    {5, 0, 0},
        {-1, 10, 0},       {11, 10, 100},       {kHuge / 2, kHuge, 49},  {kHuge - 1, kHuge, 99},
        {(std::int64_t{1} << 40) * 3, std::int64_t{1} << 42, 75},
    };
    for (const auto& c : kCases) EXPECT_EQ(progressPercent(c.done, c.total), c.percent) << c.done << "/" << c.total;
    EXPECT_EQ(bytesSavedText(1604), "1604 bytes saved");
}

}  // namespace
}  // namespace corvane

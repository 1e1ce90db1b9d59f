#include "settings/window_placement.h"

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

// Moves [start, start + length) into [low, high); when it is longer, it starts at low.
std::int32_t placeSpan(std::int32_t start, std::int32_t length, std::int32_t low, std::int32_t high) {
    if (length >= high - low) return low;
    return std::clamp(start, low, high - length);
}

}  // namespace

WindowRect fitWindowInside(const WindowRect& client, const WindowRect& area, const FrameMargins& frame) {
    if (area.width() <= 0 || area.height() <= 0) return client;
    // The largest client area whose frame still fits.
    const std::int32_t widest = std::max(1, area.width() - frame.left - frame.right);
    const std::int32_t tallest = std::max(1, area.height() - frame.top - frame.bottom);
    const std::int32_t width = std::clamp(client.width(), 1, widest);
    const std::int32_t height = std::clamp(client.height(), 1, tallest);
    const std::int32_t frameLeft =
        placeSpan(client.left - frame.left, width + frame.left + frame.right, area.left, area.right);
    const std::int32_t frameTop =
        placeSpan(client.top - frame.top, height + frame.top + frame.bottom, area.top, area.bottom);
    const std::int32_t left = frameLeft + frame.left;
    const std::int32_t top = frameTop + frame.top;
    return {left, top, left + width, top + height};
}

WindowRect centreWindowIn(int width, int height, const WindowRect& area, const FrameMargins& frame) {
    const std::int32_t frameWidth = width + frame.left + frame.right;
    const std::int32_t frameHeight = height + frame.top + frame.bottom;
    const std::int32_t left = area.left + (area.width() - frameWidth) / 2 + frame.left;
    const std::int32_t top = area.top + (area.height() - frameHeight) / 2 + frame.top;
    return fitWindowInside({left, top, left + width, top + height}, area, frame);
}

WindowSize defaultMainWindowSize(const WindowRect& area) {
    constexpr double kSide = 0.8367;  // the square root of 0.7: 70 % of the area
    constexpr int kSmallestWidth = 760, kSmallestHeight = 480;
    const auto side = [](std::int32_t length, int smallest) {
        const int share = static_cast<int>(std::lround(length * kSide));
        return std::min<int>(std::max(share, smallest), std::max<std::int32_t>(length, 1));
    };
    return {side(area.width(), kSmallestWidth), side(area.height(), kSmallestHeight)};
}

}  // namespace corvane

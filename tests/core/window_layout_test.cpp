// The two-pane splitter layout of the decoder and the generator, and the generator's restored
// rectangle.
#include <gtest/gtest.h>

#include <optional>

#include "generator/generator_rect.h"
#include "settings/splitter_layout.h"
#include "settings/window_placement.h"

namespace corvane {
namespace {

TEST(SplitterLayout, PanesAroundTheBand) {
    struct Case {
        int height, splitter, paneTop;
        std::optional<SplitLayout> layout;
    } cases[] = {
        {600, 350, kDecoderPaneTop, SplitLayout{350, 30, 319, 352, 248}},
        {250, 350, kDecoderPaneTop, SplitLayout{220, 30, 189, 222, 28}},  // the splitter follows the bottom
        {99, 350, kDecoderPaneTop, std::nullopt},                          // too low: nothing changes
        {100, 60, kDecoderPaneTop, SplitLayout{60, 30, 29, 62, 38}},
        {450, 300, kGeneratorPaneTop, SplitLayout{300, 40, 259, 302, 148}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " " << c.splitter);
        const auto layout = layoutSplit(c.height, c.splitter, c.paneTop);
        ASSERT_EQ(layout.has_value(), c.layout.has_value());
        if (!layout) continue;
        EXPECT_EQ(layout->splitter, c.layout->splitter);
        EXPECT_EQ(layout->upperTop, c.layout->upperTop);
        EXPECT_EQ(layout->upperHeight, c.layout->upperHeight);
        EXPECT_EQ(layout->lowerTop, c.layout->lowerTop);
        EXPECT_EQ(layout->lowerHeight, c.layout->lowerHeight);
    }
}

TEST(SplitterLayout, DragOnlyWithTheLeftButtonInRange) {
    const std::optional<int> none;
    struct Case {
        int y, height;
        bool dragging, leftOnly;
        std::optional<int> to;
    } cases[] = {
        {200, 600, true, true, 200}, {100, 600, true, true, 100}, {570, 600, true, true, 570},
        {99, 600, true, true, none}, {80, 600, true, true, none}, {571, 600, true, true, none},
        {200, 600, false, true, none}, {200, 600, true, false, none},  // Shift held, or another button
        {55, 600, true, true, none},
    };
    for (const Case& c : cases) EXPECT_EQ(splitterDragTo(c.y, c.height, c.dragging, c.leftOnly), c.to) << c.y;
    EXPECT_FALSE(splitterCursorAt(55));
    EXPECT_TRUE(splitterCursorAt(56));
}

TEST(SplitterLayout, StoredPositionsHeld) {
    for (auto [stored, held] : {std::pair{20, 60}, {900, 510}, {350, 350}, {-5, 60}, {60, 60}, {510, 510}})
        EXPECT_EQ(decoderSplitterFromSettings(stored), held) << stored;
    for (auto [stored, held] : {std::pair{20, 60}, {300, 300}, {900, 450}, {450, 450}})
        EXPECT_EQ(generatorSplitterFromSettings(stored, 450), held) << stored;
}

TEST(GeneratorRect, HeldOnTheScreen) {
    struct Case {
        WindowRect stored, held;
    } cases[] = {
        {{100, 150, 680, 600}, {100, 150, 680, 600}},     // the default fits
        {{5000, 4000, 5580, 4450}, {1770, 930, 2770, 1930}},  // far off-screen, back in reach
        {{-300, -50, 100, 400}, {0, 0, 300, 400}},        // off the left and top; minimum size
        {{10, 10, 3000, 2000}, {10, 10, 1010, 1010}},     // at most 1000 pixels each way
    };
    for (const Case& c : cases) EXPECT_EQ(holdGeneratorRect(c.stored, 1920, 1080), c.held);
    EXPECT_EQ(holdGeneratorRect({50, 50, 400, 500}, 100, 100), (WindowRect{0, 0, 400, 500}));
}

TEST(WindowPlacement, FrameKeptInsideTheAvailableArea) {
    // A 1000-pixel-high screen whose top 40 pixels are a panel; a title bar of 30, borders of 4.
    const WindowRect area{0, 40, 1600, 1000};
    const FrameMargins frame{4, 30, 4, 4};
    struct Case {
        const char* what;
        WindowRect client, placed;
    } cases[] = {
        {"fits: stays", {100, 200, 740, 760}, {100, 200, 740, 760}},
        {"title bar above the area", {100, -20, 740, 540}, {100, 70, 740, 630}},
        {"too tall (a 1280 x 1120 window at scale 2)", {160, -20, 1440, 1100}, {160, 70, 1440, 996}},
        {"too wide and too tall", {-50, -50, 2000, 2000}, {4, 70, 1596, 996}},
        {"past the right and bottom edges", {1500, 900, 1900, 1200}, {1196, 696, 1596, 996}},
        {"left of the area", {-300, 300, 100, 500}, {4, 300, 404, 500}},
    };
    for (const Case& c : cases) EXPECT_EQ(fitWindowInside(c.client, area, frame), c.placed) << c.what;

    // No frame known (offscreen): the client rectangle itself is kept inside.
    EXPECT_EQ(fitWindowInside({0, -20, 1280, 1100}, {0, 0, 1000, 1000}), (WindowRect{0, 0, 1000, 1000}));
    // An empty area (no screen) changes nothing.
    EXPECT_EQ(fitWindowInside({5, 6, 7, 8}, {}), (WindowRect{5, 6, 7, 8}));
}

TEST(WindowPlacement, CentredWindowsAndTheMainWindowsFirstSize) {
    // Centred, frame included; one larger than the area starts at its corner.
    EXPECT_EQ(centreWindowIn(400, 300, {0, 0, 1000, 800}), (WindowRect{300, 250, 700, 550}));
    EXPECT_EQ(centreWindowIn(400, 300, {0, 0, 1000, 800}, {0, 20, 0, 0}), (WindowRect{300, 260, 700, 560}));
    EXPECT_EQ(centreWindowIn(1280, 1120, {0, 0, 800, 500}, {0, 20, 0, 0}), (WindowRect{0, 20, 800, 500}));

    // About 70 % of the available area, never below 760 x 480 unless the area is smaller.
    struct Case {
        WindowRect area;
        WindowSize size;
    } cases[] = {
        {{0, 0, 1920, 1040}, {1606, 870}},
        {{0, 0, 1280, 760}, {1071, 636}},
        {{0, 0, 800, 600}, {760, 502}},
        {{0, 0, 640, 400}, {640, 400}},
    };
    for (const Case& c : cases) EXPECT_EQ(defaultMainWindowSize(c.area), c.size) << c.area.width();
}

}  // namespace
}  // namespace corvane

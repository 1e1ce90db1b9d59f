#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/list_clearing.h"
#include "app_state.h"

namespace corvane {
namespace {

// All callbacks write to one vector, so the order between different kinds of call is checked as
// well as their texts.
struct RecordingView : ListClearingView {
    std::vector<std::string> events;
    void setHeading(std::string_view text) override { events.push_back("heading:" + std::string(text)); }
    void setProgress(int percent, std::string_view text) override {
        events.push_back(std::to_string(percent) + ":" + std::string(text));
    }
    void detachRows() override { events.push_back("detach"); }
    void attachRows() override { events.push_back("attach"); }
    void ended() override { events.push_back("end"); }
};

struct StatusRecorder : FrontEnd {
    std::vector<std::string> texts;
    void status(int part, std::string_view text) override { texts.push_back(std::to_string(part) + ":" + std::string(text)); }
    void message(std::string_view, std::string_view, MessageIcon) override {}
};

void fill(AppState& state, std::size_t rows) {
    const std::uint8_t frame[60] = {};
    for (std::size_t i = 0; i < rows; ++i) state.packets.append({}, frame, {"t", "s", "d", "60", "x", "i", ""});
}

// The gain is counted from the last step shown, in whole percent. Of 1000 rows, 49 make 4 percent
// and show nothing, while 50 make 5 and show. Of 40 rows, one makes 2 percent, so every second row
// shows.
TEST(ClearingProgress, ShowsAStepOnlyWhenThePercentageGainsMoreThanFour) {
    const struct {
        std::size_t total;
        std::vector<std::size_t> shownAt;  // the done counts that show a step
    } kCases[] = {
        {3, {1, 2, 3}},
        {1000, {50, 100, 150, 200, 250, 300, 350, 400, 450, 500, 550, 600, 650, 700, 750, 800, 850, 900, 950, 1000}},
        {10, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {40, {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 34, 36, 38, 40}},
    };
    for (const auto& c : kCases) {
        // The object remembers the last percentage shown, so each run needs a new one.
        ClearingProgress progress;
        std::vector<std::size_t> shown;
        for (std::size_t done = 1; done <= c.total; ++done)
            if (progress.step(done, c.total)) shown.push_back(done);
        EXPECT_EQ(shown, c.shownAt) << c.total;
    }
    // An empty list has no percentage, and a total of 0 has to give no step.
    ClearingProgress none;
    EXPECT_FALSE(none.step(0, 0));
}

// Both phases run between detach and attach, and each counts from the start again. Percentages are
// cut, not rounded: two of three rows show as 66.
TEST(ListClearing, ThreeRowsGiveTheTextsOfBothPhases) {
    AppState state;
    StatusRecorder fe;
    state.frontEnd = &fe;
    fill(state, 3);
    RecordingView view;
    runListClearing(state, view, {});
    const std::vector<std::string> expected{
        "detach",
        "33:1 packets deleted",
        "66:2 packets deleted",
        "100:3 packets deleted",
        "heading:Clearing list. Please wait...",
        "33:1 of 3 items removed",
        "66:2 of 3 items removed",
        "100:3 of 3 items removed",
        "attach",
        "end",
    };
    EXPECT_EQ(view.events, expected);
    EXPECT_EQ(state.packets.size(), 0u);
    EXPECT_EQ(fe.texts, std::vector<std::string>{"2:"});
}

TEST(ListClearing, ARunningCaptureIsPausedAndResumedAndAStoppedOneIsNot) {
    for (const int stopFlag : {0, 1}) {
        AppState state;
        fill(state, 5);
        state.capture.stopFlag = stopFlag;
        state.capture.framesReceived = 77;
        std::vector<std::string> calls;
        RecordingView view;
        CaptureControl control{
            [&] {
                // The rows are still there while the capture is stopped.
                calls.push_back("pause:" + std::to_string(state.packets.size()));
                // The flag already reads 1 when the clearing ends, so whether to resume has to be
                // decided from its value before the pause.
                state.capture.stopFlag = 1;
            },
            [&] {
                calls.push_back("resume:" + std::to_string(state.packets.size()));
                state.capture.stopFlag = 0;
            },
        };
        runListClearing(state, view, control);
        if (stopFlag == 0) {
            EXPECT_EQ(calls, (std::vector<std::string>{"pause:5", "resume:0"}));
        } else {
            EXPECT_TRUE(calls.empty());
        }
        EXPECT_EQ(state.capture.framesReceived, 77u);  // the counters are not reset
    }
}

}  // namespace
}  // namespace corvane

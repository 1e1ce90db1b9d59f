#pragma once
// The list clearing: releases every row of the packet list, with progress in two phases, on a
// thread of its own. A running capture is stopped first and started again afterwards (its
// counters are kept).
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

struct AppState;

inline constexpr std::string_view kClearingHeading = "Flushing allocated memory. Please wait...";
inline constexpr std::string_view kClearingListHeading = "Clearing list. Please wait...";
inline constexpr std::string_view kClearingFirstFigure = "0 packets deleted";

// The progress of one phase: p = 100 x done / total; a step is shown only when p exceeds the last
// shown value by more than 4, so a phase makes about 20 updates whatever its size.
class ClearingProgress {
public:
    std::optional<int> step(std::size_t done, std::size_t total);
    void reset() { last_ = 0; }

private:
    int last_ = 0;
};

std::string packetsDeletedText(std::size_t count);                     // "%d packets deleted"
std::string itemsRemovedText(std::size_t removed, std::size_t total);  // "%d of %d items removed"

// Where the clearing reports; called on the clearing thread.
class ListClearingView {
public:
    virtual ~ListClearingView() = default;
    virtual void setHeading(std::string_view text) = 0;
    virtual void setProgress(int percent, std::string_view text) = 0;
    // The list stops showing rows before any is released, and follows the list again after.
    virtual void detachRows() = 0;
    virtual void attachRows() = 0;
    virtual void ended() = 0;
};

struct CaptureControl {
    // Stops the capture (sets the stop flag) and returns once it has ended.
    std::function<void()> pause;
    // Starts it again without resetting the counters.
    std::function<void()> resume;
};

// The whole clearing: capture paused if one runs, the rows released, the view told, status part 2
// emptied, the capture resumed.
void runListClearing(AppState& state, ListClearingView& view, const CaptureControl& capture);

}  // namespace corvane

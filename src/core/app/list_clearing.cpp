#include "app/list_clearing.h"

#include "app_state.h"

namespace corvane {

std::optional<int> ClearingProgress::step(std::size_t done, std::size_t total) {
    if (total == 0) return std::nullopt;
    const int p = static_cast<int>(static_cast<unsigned long long>(done) * 100 / total);
    if (p - last_ <= 4) return std::nullopt;
    last_ = p;
    return p;
}

std::string packetsDeletedText(std::size_t count) { return std::to_string(count) + " packets deleted"; }

std::string itemsRemovedText(std::size_t removed, std::size_t total) {
    return std::to_string(removed) + " of " + std::to_string(total) + " items removed";
}

void runListClearing(AppState& state, ListClearingView& view, const CaptureControl& capture) {
    // A clear stop flag means a capture may be running: it is stopped now and started again after.
    const bool paused = state.capture.stopFlag.load() == 0;
    if (paused) {
        if (capture.pause) capture.pause();
        else state.capture.stopFlag.store(1);
    }
    const std::size_t rows = state.packets.size();
    view.detachRows();

    ClearingProgress progress;
    for (std::size_t i = 0; i < rows; ++i)
        if (const auto p = progress.step(i + 1, rows)) view.setProgress(*p, packetsDeletedText(i + 1));
    state.packets.clear();

    view.setHeading(kClearingListHeading);
    progress.reset();
    for (std::size_t k = 1; k <= rows; ++k)
        if (const auto p = progress.step(k, rows)) view.setProgress(*p, itemsRemovedText(k, rows));
    view.attachRows();
    view.ended();
    state.frontEnd->status(2, "");
    if (paused && capture.resume) capture.resume();
}

}  // namespace corvane

#include "settings/splitter_layout.h"

#include <algorithm>

namespace corvane {

std::optional<SplitLayout> layoutSplit(int clientHeight, int splitter, int paneTop) {
    if (clientHeight < 100) return std::nullopt;
    if (clientHeight < splitter) splitter = clientHeight - 30;
    SplitLayout layout;
    layout.splitter = splitter;
    layout.upperTop = paneTop;
    layout.upperHeight = std::max(0, splitter - paneTop - 1);
    layout.lowerTop = splitter + 2;
    layout.lowerHeight = std::max(0, clientHeight - splitter - 2);
    return layout;
}

bool splitterCursorAt(int y) { return y >= 56; }

std::optional<int> splitterDragTo(int y, int clientHeight, bool dragging, bool leftButtonOnly) {
    if (!splitterCursorAt(y) || !dragging || !leftButtonOnly) return std::nullopt;
    if (y < 100 || y > clientHeight - 30) return std::nullopt;
    return y;
}

int decoderSplitterFromSettings(std::int32_t stored) { return std::clamp<std::int32_t>(stored, 60, 510); }

int generatorSplitterFromSettings(std::int32_t stored, int windowHeight) {
    return std::max<std::int32_t>(60, std::min<std::int32_t>(stored, windowHeight));
}

}  // namespace corvane

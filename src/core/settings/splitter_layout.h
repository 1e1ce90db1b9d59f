#pragma once
// The two-pane layout of the decoder window and the packet generator: an upper pane from a fixed
// top down to a 3-pixel splitter band, and a lower pane from below the band to the bottom. The
// user drags the band with the left mouse button alone.
#include <cstdint>
#include <optional>

namespace corvane {

// Where the upper pane starts: below the decoder's toolbar, below the generator's size row.
inline constexpr int kDecoderPaneTop = 30;
inline constexpr int kGeneratorPaneTop = 40;

struct SplitLayout {
    int splitter = 0;  // y of the band's middle row, in client pixels
    int upperTop = 0;
    int upperHeight = 0;
    int lowerTop = 0;
    int lowerHeight = 0;
};

// The layout for a client area of this height. Below 100 pixels nothing changes (none); a client
// shorter than the splitter position moves the splitter to 30 pixels above the bottom.
std::optional<SplitLayout> layoutSplit(int clientHeight, int splitter, int paneTop);

// Whether the pointer at y shows the sizing cursor (56 pixels and more from the top).
bool splitterCursorAt(int y);
// The new splitter position for a move to y while dragging with only the left button held: from
// 100 pixels below the top to 30 above the bottom; none for any other move.
std::optional<int> splitterDragTo(int y, int clientHeight, bool dragging, bool leftButtonOnly);

// The decoder's stored splitter position, held to 60..510.
int decoderSplitterFromSettings(std::int32_t stored);
// The generator's, held between 60 and the height of its window.
int generatorSplitterFromSettings(std::int32_t stored, int windowHeight);

}  // namespace corvane

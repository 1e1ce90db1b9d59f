#pragma once
// Where a window goes on the screen: its frame (the client rectangle with the title bar and the
// borders the window manager adds) kept inside the screen's available area, so that the title
// bar stays within reach at any scale factor, and the main window's size on a first start.
#include "settings/window_rect.h"

namespace corvane {

// What the window manager adds around the client area, in the same units as the rectangles.
struct FrameMargins {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The client rectangle of a window moved and, where it is larger than the area, shrunk so that
// its frame lies inside the area. A window that fits is left where it is. An empty area leaves
// the rectangle as it stands.
WindowRect fitWindowInside(const WindowRect& client, const WindowRect& area, const FrameMargins& frame = {});

// The client rectangle of a window of this size centred in the area, then fitted inside it.
WindowRect centreWindowIn(int width, int height, const WindowRect& area, const FrameMargins& frame = {});

// The main window's size when none is stored: about 70 % of the available area (each side about
// 84 % of the area's), never smaller than 760 x 480 while the area allows that.
struct WindowSize {
    int width = 0, height = 0;
    friend bool operator==(const WindowSize&, const WindowSize&) = default;
};
WindowSize defaultMainWindowSize(const WindowRect& area);

}  // namespace corvane

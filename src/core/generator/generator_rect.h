#pragma once
// The packet generator's window rectangle as restored from the settings: held on the screen and
// within a sensible size.
#include "settings/window_rect.h"

namespace corvane {

// left within 0 .. screen width - 150, top within 0 .. screen height - 150, right within
// left + 300 .. left + 1000, bottom within top + 400 .. top + 1000. The lower bound wins on a
// screen too small for the upper one.
WindowRect holdGeneratorRect(const WindowRect& stored, int screenWidth, int screenHeight);

}  // namespace corvane

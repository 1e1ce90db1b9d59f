#pragma once
// Rule matching: decides, with the filter on, what becomes of a dispatched frame.
#include "capture/dispatched_frame.h"

namespace corvane {

struct AppState;

void matchFrame(AppState& state, const DispatchedFrame& frame);

}  // namespace corvane

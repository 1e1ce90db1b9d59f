#pragma once
// The road of a frame with the filter on: the rules decide (rules/matcher), the capture pipeline
// acts on the decision - the row (frame summary and row insertion), the log record, the counts and
// the ARP sender, with their notices to the front end.
#include "capture/dispatched_frame.h"
#include "rules/matcher.h"

namespace corvane {

struct AppState;
struct DecodedFrame;

// Carries out one decision about frame, decoded as decoded; the decision's rules must stay valid
// meanwhile (their set held).
void applyMatchDecision(AppState& state, const DispatchedFrame& frame, const DecodedFrame& decoded,
                        const MatchDecision& decision);

// Loads the current rule set once (a rebuild meanwhile does not change the set this frame is
// matched with), decides, and acts.
void matchFrame(AppState& state, const DispatchedFrame& frame);

}  // namespace corvane

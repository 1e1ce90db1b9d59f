#include "rules/matcher.h"

namespace corvane {

void matchFrame(AppState&, const DispatchedFrame&) {}

}  // namespace corvane

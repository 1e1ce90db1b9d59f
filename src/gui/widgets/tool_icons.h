#pragma once
// The small images of the tool windows, drawn rather than loaded: the green check mark of a good
// outcome, the red cross of a failed one, and the copy button's clipboard.
#include <QIcon>

namespace corvane::gui {

QIcon goodOutcomeIcon();
QIcon failedOutcomeIcon();
QIcon copyListIcon();

}  // namespace corvane::gui

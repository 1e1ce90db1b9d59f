#pragma once
// A label whose text does not fit its width shows the whole text as its tooltip; one that fits
// shows none.
class QLabel;

namespace corvane::gui {

// From now on the label's tooltip is its whole text whenever that text is cut.
void showCutTextInToolTip(QLabel* label);
// True when the label's text is wider than the room it has.
bool labelTextCut(const QLabel& label);

}  // namespace corvane::gui

#pragma once
// The program's message boxes: a caption, a text and one of the core's icons, owned by a window.
#include <QString>

#include "frontend.h"

class QWidget;

namespace corvane::gui {

inline const QString kMainCaption = QStringLiteral("Corvane 2.0");

// Modal; returns when the user closes the box, or when its owner is destroyed meanwhile. owner may
// be null.
void showMessage(QWidget* owner, const QString& caption, const QString& text, MessageIcon icon);

// Ends every message box that is open (as if closed by the user), so that none is left inside a
// window that is about to be destroyed.
void closeMessageBoxes();

}  // namespace corvane::gui

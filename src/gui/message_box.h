#pragma once
// The program's message boxes: a caption, a text and one of the core's icons, owned by a window.
#include <QString>

#include "frontend.h"

class QWidget;

namespace corvane::gui {

inline const QString kMainCaption = QStringLiteral("Corvane 2.0");

// Modal; returns when the user closes the box. owner may be null.
void showMessage(QWidget* owner, const QString& caption, const QString& text, MessageIcon icon);

}  // namespace corvane::gui

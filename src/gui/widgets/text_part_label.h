#pragma once
// A label that shows one changing text under a fixed name: a status bar part ("Capture state")
// or a property's value ("Link Speed"). A screen reader gets the name for what the part is and
// the shown text as its text and value, and hears when the text changes.
#include <QLabel>

namespace corvane::gui {

class TextPartLabel : public QLabel {
    Q_OBJECT
public:
    TextPartLabel(const QString& name, QWidget* parent);
    TextPartLabel(const QString& name, const QString& text, QWidget* parent);

    // Replaces QLabel::setText so that the change is announced.
    void setText(const QString& text);
};

}  // namespace corvane::gui

#include "gui/widgets/text_part_label.h"

#include <QAccessible>

#include "gui/accessible_interfaces.h"

namespace corvane::gui {

TextPartLabel::TextPartLabel(const QString& name, QWidget* parent) : TextPartLabel(name, QString(), parent) {}

TextPartLabel::TextPartLabel(const QString& name, const QString& text, QWidget* parent) : QLabel(text, parent) {
    installAccessibleInterfaces();
    setAccessibleName(name);
}

void TextPartLabel::setText(const QString& text) {
    const QString old = QLabel::text();
    if (old == text) return;
    QLabel::setText(text);
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent update(this, 0, old, text);
        QAccessible::updateAccessibility(&update);
    }
}

}  // namespace corvane::gui

#include "gui/message_box.h"

#include <QMessageBox>

namespace corvane::gui {

void showMessage(QWidget* owner, const QString& caption, const QString& text, MessageIcon icon) {
    QMessageBox box(owner);
    box.setWindowTitle(caption);
    box.setText(text);
    switch (icon) {
        case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
        case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
        case MessageIcon::Error: box.setIcon(QMessageBox::Critical); break;
        case MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.setAccessibleName(caption);
    box.exec();
}

}  // namespace corvane::gui

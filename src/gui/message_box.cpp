#include "gui/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace corvane::gui {

void showMessage(QWidget* owner, const QString& caption, const QString& text, MessageIcon icon) {
    // On the heap and watched: when the owner goes while the box is open (the program ends
    // meanwhile), the box goes with it and exec() returns, instead of a box on the stack being
    // deleted by its parent.
    QPointer<QMessageBox> box = new QMessageBox(owner);
    box->setWindowTitle(caption);
    box->setText(text);
    switch (icon) {
        case MessageIcon::Information: box->setIcon(QMessageBox::Information); break;
        case MessageIcon::Warning: box->setIcon(QMessageBox::Warning); break;
        case MessageIcon::Error: box->setIcon(QMessageBox::Critical); break;
        case MessageIcon::None: box->setIcon(QMessageBox::NoIcon); break;
    }
    box->setStandardButtons(QMessageBox::Ok);
    box->setAccessibleName(caption);
    box->exec();
    delete box.data();
}

void closeMessageBoxes() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) box->done(0);
    }
}

}  // namespace corvane::gui

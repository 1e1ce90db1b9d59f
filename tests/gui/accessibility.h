#pragma once
// The controls of a window that a screen reader could not name: buttons, item views, line edits,
// combo boxes, spin boxes, tab bars, toolbars and menus whose accessible interface has no name.
// Qt's own inner parts (a toolbar's overflow button and its menu, a table's corner, a spin box's or an editable
// combo box's line edit, a combo box's pop-up list) are named by their owners and left out.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QTabBar>
#include <QToolBar>
#include <QWidget>

namespace corvane::gui::test {

inline bool insideQtPart(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p)) return true;
        if (QByteArray(p->metaObject()->className()).startsWith("QToolBarExt")) return true;
        if (p->isWindow()) break;
    }
    return QByteArray(w->metaObject()->className()).startsWith("QComboBox");
}

inline QStringList unnamedControls(QWidget* window) {
    QStringList unnamed;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* child : widgets) {
        const bool control = qobject_cast<QAbstractButton*>(child) || qobject_cast<QAbstractItemView*>(child) ||
                             qobject_cast<QLineEdit*>(child) || qobject_cast<QComboBox*>(child) ||
                             qobject_cast<QAbstractSpinBox*>(child) || qobject_cast<QTabBar*>(child) ||
                             qobject_cast<QToolBar*>(child) || qobject_cast<QMenu*>(child);
        if (!control || qobject_cast<QHeaderView*>(child) || insideQtPart(child)) continue;
        const QByteArray cls = child->metaObject()->className();
        if (cls.startsWith("QToolBarExt") || cls == "QTableCornerButton" || child->objectName().startsWith(QLatin1String("qt_")))
            continue;
        // The menu bar's overflow menu, Qt's as well.
        if (auto* menu = qobject_cast<QMenu*>(child); menu && menu->title().isEmpty() && qobject_cast<QMenuBar*>(menu->parentWidget()))
            continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(child);
        if (!a || a->text(QAccessible::Name).isEmpty()) {
            unnamed << QString::fromLatin1(cls) + QLatin1Char('/') + child->objectName() + QLatin1Char('/') +
                           (child->parentWidget() ? QString::fromLatin1(child->parentWidget()->metaObject()->className()) : QString());
        }
    }
    return unnamed;
}

}  // namespace corvane::gui::test

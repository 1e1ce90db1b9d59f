#pragma once
// The pseudo-locale: a translation in which every text of the program's .ts reads "[[" + source +
// "]]" (made by the build from translations/corvane_en.ts). While it is installed, a text on screen
// without the brackets either never passed through the translator or is missing from the .ts.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QTranslator>
#include <QWidget>

namespace corvane::gui::test {

// Installs the pseudo-translation for the scope's lifetime. Windows made meanwhile take the
// bracketed texts.
class PseudoLocale {
public:
    PseudoLocale() {
        loaded_ = translator_.load(QStringLiteral(CORVANE_PSEUDO_QM)) && QCoreApplication::installTranslator(&translator_);
    }
    ~PseudoLocale() { QCoreApplication::removeTranslator(&translator_); }
    PseudoLocale(const PseudoLocale&) = delete;
    PseudoLocale& operator=(const PseudoLocale&) = delete;
    bool loaded() const { return loaded_; }

private:
    QTranslator translator_;
    bool loaded_ = false;
};

// A text that a translator has nothing to do with: empty, or without a letter (figures, addresses,
// punctuation).
inline bool needsNoTranslation(const QString& text) {
    for (const QChar c : text)
        if (c.isLetter()) return false;
    return true;
}

inline bool isWrapped(const QString& text) {
    return text.startsWith(QLatin1String("[[")) && text.endsWith(QLatin1String("]]"));
}

// The texts the user reads in `top` and the widgets it shows (title, labels, buttons, group box
// titles, tabs, list headings, the choices of a fixed drop-down list, placeholders, tooltips, the names screen readers read, menus and their actions) that are not
// wrapped in the pseudo-locale's brackets. A dialog button box's standard buttons carry Qt's own
// texts and are left out.
inline QStringList unwrappedTexts(QWidget* top) {
    QStringList out;
    auto check = [&out](const QString& where, const QString& text) {
        if (needsNoTranslation(text) || isWrapped(text)) return;
        out << where + QLatin1String(": ") + text;
    };
    auto checkActions = [&](const QList<QAction*>& actions) {
        for (QAction* a : actions) {
            if (a->isSeparator()) continue;
            check(QStringLiteral("action"), a->text());
            if (a->toolTip() != a->text() && !a->toolTip().isEmpty() && a->toolTip() != QString(a->text()).remove(QLatin1Char('&')))
                check(QStringLiteral("action tooltip"), a->toolTip());
            if (QMenu* m = a->menu()) check(QStringLiteral("menu"), m->title());
        }
    };
    check(QStringLiteral("title"), top->windowTitle());
    QList<QWidget*> widgets = top->findChildren<QWidget*>();
    widgets.prepend(top);
    for (QWidget* w : widgets) {
        if (w != top && !w->isVisibleTo(top) && !qobject_cast<QMenu*>(w)) continue;
        if (!w->toolTip().isEmpty()) check(QStringLiteral("tooltip"), w->toolTip());
        if (!w->accessibleName().isEmpty()) check(QStringLiteral("accessible name"), w->accessibleName());
        if (!w->accessibleDescription().isEmpty())
            check(QStringLiteral("accessible description"), w->accessibleDescription());
        if (auto* l = qobject_cast<QLabel*>(w)) check(QStringLiteral("label"), l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            auto* box = qobject_cast<QDialogButtonBox*>(b->parentWidget());
            if (!box || box->standardButton(b) == QDialogButtonBox::NoButton)
                check(QStringLiteral("button"), b->text());
        }
        if (auto* g = qobject_cast<QGroupBox*>(w)) check(QStringLiteral("group"), g->title());
        if (auto* e = qobject_cast<QLineEdit*>(w)) check(QStringLiteral("placeholder"), e->placeholderText());
        // An editable box holds what the user typed; a fixed one offers the program's choices.
        if (auto* c = qobject_cast<QComboBox*>(w); c && !c->isEditable())
            for (int i = 0; i < c->count(); ++i) check(QStringLiteral("choice"), c->itemText(i));
        if (auto* t = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < t->count(); ++i) check(QStringLiteral("tab"), t->tabText(i));
        if (auto* h = qobject_cast<QHeaderView*>(w); h && h->model())
            for (int i = 0; i < h->count(); ++i)
                check(QStringLiteral("heading"), h->model()->headerData(i, h->orientation()).toString());
        if (auto* m = qobject_cast<QMenu*>(w)) check(QStringLiteral("menu"), m->title());
        if (auto* bar = qobject_cast<QMenuBar*>(w)) checkActions(bar->actions());
        checkActions(w->actions());
    }
    out.removeDuplicates();
    return out;
}

}  // namespace corvane::gui::test

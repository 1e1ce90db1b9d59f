#include "gui/widgets/find_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace corvane::gui {

FindBar::FindBar(QWidget* parent) : QWidget(parent) {
    setAccessibleName(tr("Find bar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(6);
    auto* label = new QLabel(tr("&Find:"), this);
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("findWord"));
    edit_->setAccessibleName(tr("Find"));
    edit_->setToolTip(tr("The next row one of whose texts contains the word (Enter; Shift+Enter: the previous one)"));
    edit_->installEventFilter(this);
    label->setBuddy(edit_);
    auto button = [this](const QString& text, const QString& name, bool backward) {
        auto* b = new QToolButton(this);
        b->setText(text);
        b->setAccessibleName(name);
        b->setToolTip(name);
        connect(b, &QToolButton::clicked, this, [this, backward] { Q_EMIT findRequested(backward); });
        return b;
    };
    QToolButton* next = button(tr("Next"), tr("Find next"), false);
    QToolButton* previous = button(tr("Previous"), tr("Find previous"), true);
    sign_ = new QLabel(this);
    sign_->setObjectName(QStringLiteral("findSign"));
    sign_->setAccessibleName(tr("Find result"));
    sign_->setStyleSheet(QStringLiteral("color: #b00000"));
    auto* close = new QToolButton(this);
    close->setText(tr("Close"));
    close->setAccessibleName(tr("Close find bar"));
    connect(close, &QToolButton::clicked, this, [this] {
        hide();
        Q_EMIT closed();
    });
    edit_->setMinimumWidth(edit_->fontMetrics().horizontalAdvance(QStringLiteral("192.168.100.100")));
    sign_->setMinimumWidth(sign_->fontMetrics().horizontalAdvance(tr("Not found")));
    row->addWidget(label);
    row->addWidget(edit_, 1);
    row->addWidget(next);
    row->addWidget(previous);
    row->addWidget(sign_);
    row->addStretch();
    row->addWidget(close);
    connect(edit_, &QLineEdit::textEdited, this, [this] { setNotFound(false); });
}

QString FindBar::word() const { return edit_->text(); }

void FindBar::open() {
    show();
    edit_->setFocus(Qt::ShortcutFocusReason);
    edit_->selectAll();
}

void FindBar::setNotFound(bool notFound) {
    notFound_ = notFound;
    sign_->setText(notFound ? tr("Not found") : QString());
    edit_->setStyleSheet(notFound ? QStringLiteral("QLineEdit { background: #ffd6d6; }") : QString());
    edit_->setAccessibleDescription(sign_->text());
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Q_EMIT findRequested(key->modifiers() & Qt::ShiftModifier);
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            hide();
            Q_EMIT closed();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace corvane::gui

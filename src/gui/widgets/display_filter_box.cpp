#include "gui/widgets/display_filter_box.h"

#include <QEvent>
#include <algorithm>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "gui/core_texts.h"
#include "gui/qt_text.h"

namespace corvane::gui {

namespace {
// Long enough that a typed word is not applied letter by letter to a million rows.
constexpr int kPauseMs = 300;
}  // namespace

DisplayFilterBox::DisplayFilterBox(const RuleTextStore* declarations, QWidget* parent)
    : QWidget(parent), declarations_(declarations) {
    setAccessibleName(tr("Display filter bar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(6);
    auto* label = new QLabel(tr("&Show:"), this);
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("displayFilter"));
    edit_->setAccessibleName(tr("Display filter"));
    edit_->setPlaceholderText(tr("udp any any -> any 53, or words to look for"));
    edit_->setToolTip(tr(
        "Shows only the rows that match: a rule header (protocol source port -> destination port,\n"
        "<> for both ways) and/or words one of the row's texts contains; \"double quotes\" for a phrase.\n"
        "Escape shows every row again."));
    edit_->installEventFilter(this);
    label->setBuddy(edit_);
    error_ = new QLabel(this);
    error_->setObjectName(QStringLiteral("displayFilterError"));
    error_->setAccessibleName(tr("Display filter error"));
    error_->setStyleSheet(QStringLiteral("color: #b00000"));
    error_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The error is shown whole where there is room, the box taking the rest down to room for an
    // expression; in a narrow window the error is cut (whole in its tooltip).
    edit_->setMinimumWidth(edit_->fontMetrics().horizontalAdvance(QStringLiteral("tcp 10.0.0.0/8 any <> any")));
    error_->setMinimumWidth(1);
    row->addWidget(label);
    row->addWidget(edit_, 1);
    row->addWidget(error_);

    pause_ = new QTimer(this);
    pause_->setSingleShot(true);
    pause_->setInterval(kPauseMs);
    connect(pause_, &QTimer::timeout, this, &DisplayFilterBox::applyNow);
    connect(edit_, &QLineEdit::textChanged, this, [this] {
        check();
        pause_->start();
    });
    connect(edit_, &QLineEdit::returnPressed, this, &DisplayFilterBox::applyNow);
}

std::optional<DisplayFilter> DisplayFilterBox::check() {
    const QString text = edit_->text();
    DisplayFilterParse parsed;
    const bool singleByte = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 256; });
    if (!singleByte) {
        error_->setText(tr("Rows hold single-byte characters only"));
    } else {
        const QByteArray bytes = text.toLatin1();
        parsed = parseDisplayFilter(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), declarations_);
        error_->setText(coreText(parsed.error));
    }
    error_->setToolTip(error_->text());
    edit_->setAccessibleDescription(error_->text());
    return std::move(parsed.filter);
}

void DisplayFilterBox::applyNow() {
    pause_->stop();
    if (auto filter = check(); filter || edit_->text().trimmed().isEmpty()) apply(std::move(filter));
}

void DisplayFilterBox::clear() {
    edit_->clear();
    applyNow();
}

void DisplayFilterBox::apply(std::optional<DisplayFilter> filter) {
    if (filter && filter->showsAll()) filter.reset();
    // The same expression again changes nothing (a pause after Enter, say).
    const QString text = filter ? edit_->text() : QString();
    if (text == appliedText_ && filter.has_value() == applied_.has_value()) return;
    appliedText_ = text;
    applied_ = std::move(filter);
    Q_EMIT filterApplied();
}

bool DisplayFilterBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && !edit_->text().isEmpty()) {
        clear();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace corvane::gui

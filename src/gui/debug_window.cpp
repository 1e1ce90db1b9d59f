#include "gui/debug_window.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

#include "gui/qt_text.h"
#include "rules/trace.h"
#include "rules/trace_queue.h"

namespace corvane::gui {

namespace {
QPointer<DebugWindow> g_window;
}  // namespace

DebugWindow* DebugWindow::showWindow(QWidget* owner) {
    if (!g_window) {
        g_window = new DebugWindow(owner);
        g_window->show();
    }
    return g_window;
}

DebugWindow* DebugWindow::current() { return g_window; }

DebugWindow::DebugWindow(QWidget* owner) : QDialog(owner), queue_(std::make_shared<TraceQueue>()) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Dialog"));
    setAccessibleName(tr("Debug trace"));
    view_ = new QPlainTextEdit(this);
    view_->setObjectName(QStringLiteral("textView"));
    view_->setReadOnly(true);
    view_->setAccessibleName(tr("Trace"));
    view_->setLineWrapMode(QPlainTextEdit::NoWrap);
    view_->setUndoRedoEnabled(false);
    QFont font(QStringLiteral("Courier"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(8);
    if (!QFontInfo(font).fixedPitch()) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSize(8);
    }
    view_->setFont(font);
    view_->setTabStopDistance(QFontMetricsF(font).horizontalAdvance(QLatin1Char(' ')) * 8);
    auto* close = new QPushButton(tr("Close"), this);
    close->setAccessibleName(tr("Close"));
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(view_);
    layout->addLayout(buttons);
    resize(500, 620);

    openTraceQueue(queue_);
    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, &DebugWindow::drainNow);
    timer_->start(kDrainMilliseconds);
}

DebugWindow::~DebugWindow() { setTraceSink({}); }

void DebugWindow::drainNow() {
    queue_->drain(batch_);
    if (batch_.empty()) return;
    shown_.clear();
    std::string_view batch = batch_;
    // What the queue dropped at its own bound counts as not shown too.
    const std::uint64_t dropped = queue_->droppedBytes();
    std::uint64_t skipped = dropped - droppedSeen_;
    droppedSeen_ = dropped;
    if (batch.size() > kMaxBatchBytes) {
        std::size_t from = batch.size() - kMaxBatchBytes;
        const std::size_t lineStart = batch.find('\n', from);
        from = lineStart == std::string_view::npos ? from : lineStart + 1;
        skipped += from;
        batch.remove_prefix(from);
    }
    if (skipped) shown_ = "[... " + std::to_string(skipped) + " bytes of trace not shown ...]\n";
    appendTraceDisplayText(batch, shown_);
    QScrollBar* bar = view_->verticalScrollBar();
    const bool atEnd = bar->value() == bar->maximum();
    QTextCursor cursor(view_->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(utf8(shown_));
    // The oldest lines go in one cut once the text is a quarter over its bound: one large removal
    // costs far less than removing a line for every line added.
    QTextDocument* doc = view_->document();
    if (doc->blockCount() > kMostLines) {
        QTextCursor head(doc);
        head.setPosition(doc->findBlockByNumber(doc->blockCount() - kMaxLines).position(), QTextCursor::KeepAnchor);
        head.removeSelectedText();
    }
    if (atEnd) bar->setValue(bar->maximum());
}

QString DebugWindow::text() const { return view_->toPlainText(); }

}  // namespace corvane::gui

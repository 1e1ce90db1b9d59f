#include "gui/gui_frontend.h"

#include <QApplication>
#include <QThread>

#include "app_state.h"
#include "gui/core_texts.h"
#include "gui/end_of_capture_dialog.h"
#include "gui/main_window.h"
#include "gui/models/packet_list_model.h"
#include "gui/message_box.h"
#include "gui/progress_window.h"
#include "gui/qt_text.h"
#include "rules/arp_table.h"

namespace corvane::gui {

GuiFrontEnd::GuiFrontEnd(AppState& state, QObject* parent) : QObject(parent), state_(state) {
    state_.frontEnd = this;
    tickTimer_.setInterval(kTickMilliseconds);
    connect(&tickTimer_, &QTimer::timeout, this, &GuiFrontEnd::tick);
    tickTimer_.start();
    askEndOfCapture = [this] { return askEndOfCaptureChoice(window_); };
}

GuiFrontEnd::~GuiFrontEnd() = default;

void GuiFrontEnd::attach(MainWindow* window) { window_ = window; }

bool GuiFrontEnd::onGuiThread() const { return QThread::currentThread() == thread(); }

template <class F>
void GuiFrontEnd::runOnGuiThreadAndWait(F&& f) {
    if (onGuiThread()) {
        f();
        return;
    }
    QMetaObject::invokeMethod(this, std::forward<F>(f), Qt::BlockingQueuedConnection);
}

void GuiFrontEnd::status(int part, std::string_view text) {
    if (part < 0 || part > 2) return;
    std::lock_guard lock(statusMutex_);
    statusText_[part].assign(text);
    if (onGuiThread() && window_) {
        statusPending_[part] = false;
        window_->setStatusText(part, coreTextUtf8(text));
        return;
    }
    statusPending_[part] = true;
}

QString GuiFrontEnd::latestStatus(int part) const {
    if (part < 0 || part > 2) return {};
    std::lock_guard lock(statusMutex_);
    return QString::fromStdString(statusText_[part]);
}

void GuiFrontEnd::message(std::string_view caption, std::string_view text, MessageIcon icon) {
    const QString c = coreTextUtf8(caption);
    const QString t = coreTextUtf8(text);
    runOnGuiThreadAndWait([this, c, t, icon] { showMessage(window_, c, t, icon); });
}

void GuiFrontEnd::beep() {
    QMetaObject::invokeMethod(this, [] { QApplication::beep(); }, Qt::QueuedConnection);
}

void GuiFrontEnd::rowsAdded(std::size_t, std::size_t) {
    // Nothing per row: the row pump (MainWindow::pumpPublishedRows), run by the tick, reads the
    // packet list's published count.
}

void GuiFrontEnd::countersChanged(int) { countersDirty_.store(true, std::memory_order_relaxed); }

void GuiFrontEnd::arpTableChanged(std::size_t row) {
    if (row == kNoArpRow) arpReset_.store(true, std::memory_order_relaxed);
    arpDirty_.store(true, std::memory_order_relaxed);
}

void GuiFrontEnd::addressNamesChanged() { namesDirty_.store(true, std::memory_order_relaxed); }

EndOfCaptureDecision GuiFrontEnd::endOfCapture() {
    EndOfCaptureDecision decision;
    runOnGuiThreadAndWait([this, &decision] { decision = askEndOfCapture(); });
    return decision;
}

std::shared_ptr<ProgressSink> GuiFrontEnd::openProgress(std::string_view text) {
    std::shared_ptr<ProgressSink> sink;
    const QString heading = coreTextUtf8(text);
    runOnGuiThreadAndWait([this, &sink, heading] { sink = ProgressWindow::open(window_, nullptr, heading); });
    return sink;
}

void GuiFrontEnd::noticeCaptureStarted() {
    QMetaObject::invokeMethod(this, [this] { Q_EMIT captureStarted(); }, Qt::QueuedConnection);
}

void GuiFrontEnd::noticeCaptureEnded() {
    QMetaObject::invokeMethod(this, [this] { Q_EMIT captureEnded(); }, Qt::QueuedConnection);
}

void GuiFrontEnd::tick() {
    if (!window_) return;
    std::array<std::optional<QString>, 3> texts;
    {
        std::lock_guard lock(statusMutex_);
        for (int part = 0; part < 3; ++part) {
            if (!statusPending_[part]) continue;
            statusPending_[part] = false;
            texts[part] = coreTextUtf8(statusText_[part]);
        }
    }
    for (int part = 0; part < 3; ++part)
        if (texts[part]) window_->setStatusText(part, *texts[part]);
    window_->pumpPublishedRows();  // the row pump
    if (countersDirty_.exchange(false, std::memory_order_relaxed)) window_->refreshCounters();
    if (arpDirty_.exchange(false, std::memory_order_relaxed))
        window_->refreshArpTable(arpReset_.exchange(false, std::memory_order_relaxed));
    if (namesDirty_.exchange(false, std::memory_order_relaxed)) window_->packetModel()->namesChanged();
}

}  // namespace corvane::gui

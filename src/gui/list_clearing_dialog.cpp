#include "gui/list_clearing_dialog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

#include "app/list_clearing.h"
#include "gui/core_texts.h"
#include "gui/gui_frontend.h"
#include "gui/main_window.h"
#include "gui/program_ending.h"
#include "gui/models/packet_list_model.h"
#include "gui/qt_text.h"
#include "gui/window_geometry.h"

namespace corvane::gui {

namespace {

// The clearing thread's side. Texts are posted; detaching and attaching the rows wait for the GUI
// thread, so no row is released while the list can still read it.
class DialogLink final : public ListClearingView {
public:
    DialogLink(MainWindow& window, ListClearingDialog* dialog) : window_(&window), dialog_(dialog) {}

    void setHeading(std::string_view text) override {
        post([d = dialog_, t = utf8(text)] {
            if (d) d->setHeading(t);
        });
    }
    void setProgress(int percent, std::string_view text) override {
        post([d = dialog_, percent, t = utf8(text)] {
            if (d) d->setProgress(percent, t);
        });
    }
    void detachRows() override {
        QMetaObject::invokeMethod(window_, [this] { window_->packetModel()->detachRows(); }, Qt::BlockingQueuedConnection);
    }
    void attachRows() override {
        QMetaObject::invokeMethod(window_, [this] { window_->packetModel()->attachRows(); }, Qt::BlockingQueuedConnection);
    }
    void ended() override {
        post([d = dialog_] {
            if (d) d->clearingEnded();
        });
    }

private:
    template <class F>
    void post(F f) {
        QMetaObject::invokeMethod(window_, std::move(f), Qt::QueuedConnection);
    }

    MainWindow* window_;
    // Copied into each posted call, which may run after this link has gone; it is only read on
    // the GUI thread.
    QPointer<ListClearingDialog> dialog_;
};

}  // namespace

ListClearingDialog::ListClearingDialog(MainWindow& window) : QDialog(&window), window_(window) {
    setWindowTitle(tr("Packet Capture"));
    setAccessibleName(tr("Packet Capture"));
    busy_ = new QProgressBar(this);
    busy_->setRange(0, 0);
    busy_->setTextVisible(false);
    busy_->setMaximumHeight(8);
    busy_->setAccessibleName(tr("Working"));
    heading_ = new QLabel(coreTextUtf8(kClearingHeading), this);
    heading_->setAccessibleName(tr("Task"));
    bar_ = new QProgressBar(this);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setAccessibleName(tr("Progress"));
    figure_ = new QLabel(coreTextUtf8(kClearingFirstFigure), this);
    figure_->setAccessibleName(tr("Status"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(busy_);
    layout->addWidget(heading_);
    layout->addWidget(bar_);
    layout->addWidget(figure_);
    resize(400, 150);
    centreOnScreen(*this);
}

void ListClearingDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (started_) return;
    started_ = true;
    auto link = std::make_shared<DialogLink>(window_, this);
    MainWindow* w = &window_;
    GuiContext* ctx = &window_.context();
    CaptureControl control{
        [ctx] {
            // On the clearing thread: the capture's own last calls reach the GUI meanwhile.
            ctx->state.capture.stopFlag.store(1);
            while (ctx->engine.running()) QThread::msleep(10);
        },
        [w] { QMetaObject::invokeMethod(w, [w] { w->resumeCapture(); }, Qt::QueuedConnection); },
    };
    window_.runJob([ctx, link, control] { runListClearing(ctx->state, *link, control); });
}

void ListClearingDialog::setHeading(const QString& text) { heading_->setText(text); }

void ListClearingDialog::setProgress(int percent, const QString& text) {
    bar_->setValue(percent);
    figure_->setText(text);
}

void ListClearingDialog::clearingEnded() {
    busy_->setRange(0, 1);
    busy_->setValue(1);
    // The result stays in view a moment, unless the program is ending and nobody is left to read it.
    QTimer::singleShot(programEnding() ? 0 : kCloseDelayMilliseconds, this, &QDialog::accept);
}

QString ListClearingDialog::headingText() const { return heading_->text(); }
QString ListClearingDialog::figureText() const { return figure_->text(); }
int ListClearingDialog::percent() const { return bar_->value(); }

}  // namespace corvane::gui

#include "gui/progress_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <atomic>

#include "app/progress_texts.h"
#include "gui/window_geometry.h"

namespace corvane::gui {

namespace {

// The worker's side: posts to the GUI thread and never waits. Progress reports are coalesced, so a
// fast worker queues at most one update at a time.
class ProgressLink final : public ProgressSink {
public:
    explicit ProgressLink(ProgressWindow* window) : window_(window) {}
    void start(std::int64_t totalBytes) override {
        post([this, totalBytes] {
            if (window_) window_->jobStarted(totalBytes);
        });
    }
    void progress(std::int64_t bytesDone) override {
        done_.store(bytesDone, std::memory_order_relaxed);
        if (pending_.exchange(true)) return;
        post([this] {
            pending_ = false;
            if (window_) window_->jobProgress(done_.load(std::memory_order_relaxed));
        });
    }
    void end() override {
        post([this] {
            if (!window_) return;
            window_->jobProgress(done_.load(std::memory_order_relaxed));
            window_->jobEnded();
        });
    }

private:
    // The lambda holds the link alive until it has run on the GUI thread.
    template <class F>
    void post(F f) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [keep = self_.lock(), f = std::move(f)] { f(); }, Qt::QueuedConnection);
    }

public:
    std::weak_ptr<ProgressLink> self_;

private:
    QPointer<ProgressWindow> window_;  // read on the GUI thread only
    std::atomic<std::int64_t> done_{0};
    std::atomic<bool> pending_{false};
};

}  // namespace

ProgressWindow::ProgressWindow(QWidget* owner, std::shared_ptr<ProgressJob> job, ProgressTexts texts)
    : QDialog(owner), job_(std::move(job)) {
    setAttribute(Qt::WA_DeleteOnClose);
    heading_ = new QLabel(this);
    busy_ = new QProgressBar(this);
    busy_->setRange(0, 0);  // the busy sign
    busy_->setTextVisible(false);
    busy_->setMaximumHeight(8);
    busy_->setAccessibleName(tr("Working"));
    bar_ = new QProgressBar(this);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setAccessibleName(tr("Progress"));
    figure_ = new QLabel(this);
    cancel_ = new QPushButton(tr("Cancel"), this);
    cancel_->setAccessibleName(tr("Cancel"));
    connect(cancel_, &QPushButton::clicked, this, [this] {
        if (job_) job_->continueFlag.store(0);
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(busy_);
    layout->addWidget(heading_);
    layout->addWidget(bar_);
    layout->addWidget(figure_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    setTexts(std::move(texts));
    resize(380, 170);

    showTimer_ = new QTimer(this);
    showTimer_->setSingleShot(true);
    connect(showTimer_, &QTimer::timeout, this, [this] {
        centreOnScreen(*this);
        show();
    });
    showTimer_->start(1000);
}

std::shared_ptr<ProgressSink> ProgressWindow::open(QWidget* owner, std::shared_ptr<ProgressJob> job, const QString& text) {
    ProgressTexts texts;
    if (!text.isEmpty()) texts.heading = text;
    return open(owner, std::move(job), std::move(texts));
}

std::shared_ptr<ProgressSink> ProgressWindow::open(QWidget* owner, std::shared_ptr<ProgressJob> job, ProgressTexts texts) {
    ProgressJob* reported = job.get();
    auto* window = new ProgressWindow(owner, std::move(job), std::move(texts));
    auto link = std::make_shared<ProgressLink>(window);
    link->self_ = link;
    if (reported) reported->sink = link.get();
    return link;
}

void ProgressWindow::setTexts(ProgressTexts texts) {
    texts_ = std::move(texts);
    setWindowTitle(texts_.caption);
    setAccessibleName(texts_.caption);
    heading_->setText(texts_.heading);
    heading_->setAccessibleName(texts_.heading);
    figure_->setText(texts_.starting);
    figure_->setAccessibleName(tr("Status"));
}

void ProgressWindow::jobStarted(qint64 total) { total_ = total; }

void ProgressWindow::jobProgress(qint64 done) {
    bar_->setValue(progressPercent(done, total_));
    figure_->setText(texts_.figure ? texts_.figure(done, total_) : QString::fromStdString(bytesSavedText(done)));
}

void ProgressWindow::jobEnded() {
    showTimer_->stop();
    close();
}

QString ProgressWindow::figureText() const { return figure_->text(); }

void ProgressWindow::closeEvent(QCloseEvent* event) {
    // The close box only closes the window; the worker goes on to its natural end.
    showTimer_->stop();
    event->accept();
}

void ProgressWindow::reject() { close(); }

}  // namespace corvane::gui

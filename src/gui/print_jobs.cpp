#include "gui/print_jobs.h"

#include <QEventLoop>
#include <QCoreApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QThread>
#include <QWidget>
#include <chrono>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

#include "gui/message_box.h"
#include "gui/print_status_window.h"
#include "print/html_print_job.h"
#include "qtprint/painter_targets.h"
#include "qtprint/pdf_output.h"

namespace corvane::gui {

namespace {

PrinterChooser& chooserSlot() {
    static PrinterChooser chooser;
    return chooser;
}

std::unique_ptr<QPrinter> systemPrinter(QWidget* owner, bool ask) {
    if (ask) {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        QPrintDialog dialog(printer.get(), owner);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        if (dialog.exec() != QDialog::Accepted) return nullptr;
        return printer;
    }
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        showMessage(owner, kMainCaption, QCoreApplication::translate("corvane::gui::PrintJobs", kNoPrinterText),
                    MessageIcon::Warning);
        return nullptr;
    }
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

void onGuiThread(std::function<void()> work) {
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

// A job's thread and what it shares with the GUI thread.
struct RunningJob {
    std::shared_ptr<PrintJobState> state;
    PrintFinished finished;
    // A QThread rather than a bare thread: the text layout uses timers, which need one.
    std::unique_ptr<QThread> thread;
    // The latest page text, handed to the GUI thread one post at a time.
    std::mutex statusMutex;
    QString pendingStatus;
    bool statusPosted = false;
};

// The jobs not yet reaped. Whatever is left at exit is cancelled and waited for.
struct Registry {
    std::mutex mutex;
    std::list<std::shared_ptr<RunningJob>> jobs;
    ~Registry() {
        for (auto& job : jobs) {
            job->state->abortFlag->store(1);
            job->thread->wait();
        }
    }
};
Registry registry;

void postStatus(const std::shared_ptr<RunningJob>& job, const std::string& text) {
    std::lock_guard lock(job->statusMutex);
    job->pendingStatus = QString::fromStdString(text);
    if (job->statusPosted) return;
    job->statusPosted = true;
    onGuiThread([job] {
        QString text;
        {
            std::lock_guard lock(job->statusMutex);
            text = job->pendingStatus;
            job->statusPosted = false;
        }
        if (job->state->statusWindow) job->state->statusWindow->setPageText(text);
    });
}

// The event loops of waitForPrintJobs (GUI thread only), woken as each job ends.
std::vector<QEventLoop*>& jobWaiters() {
    static std::vector<QEventLoop*> loops;
    return loops;
}

// Ends a job on the GUI thread: the owner is enabled again unless Cancel already did so, and the
// status window closes.
void finishOnGui(const std::shared_ptr<RunningJob>& job) {
    PrintJobState& s = *job->state;
    if (!s.abortFlag->load() && s.owner) s.owner->setEnabled(true);
    if (s.statusWindow) s.statusWindow->finish();
    s.finished = true;
    if (job->finished) job->finished(s.result);
    for (QEventLoop* loop : jobWaiters()) loop->quit();
}

// Rows read on the GUI thread for the print thread. The print thread stops waiting once the job is
// cancelled; the rows then land in the shared call and are dropped with it.
struct RowCall {
    std::mutex mutex;
    std::condition_variable done;
    bool ready = false;
    std::vector<PrintRow> rows;
};

PrintRowFetch guiFetch(std::shared_ptr<GuiRowReader> reader, std::shared_ptr<std::atomic<int>> abortFlag) {
    return [reader, abortFlag](std::size_t first, std::size_t count, std::vector<PrintRow>& out) {
        auto call = std::make_shared<RowCall>();
        onGuiThread([call, reader, first, count] {
            std::vector<PrintRow> rows;
            (*reader)(first, count, rows);
            std::lock_guard lock(call->mutex);
            call->rows = std::move(rows);
            call->ready = true;
            call->done.notify_all();
        });
        std::unique_lock lock(call->mutex);
        while (!call->ready) {
            if (abortFlag->load()) return;
            call->done.wait_for(lock, std::chrono::milliseconds(20));
        }
        out = std::move(call->rows);
    };
}

qtprint::DeviceHooks hooksFor(QPrinter& printer) {
    return {[&printer](const QString& name) { printer.setDocName(name); }, [&printer] { printer.abort(); }};
}

void reapFinishedJobs() {
    std::list<std::shared_ptr<RunningJob>> done;
    {
        std::lock_guard lock(registry.mutex);
        for (auto it = registry.jobs.begin(); it != registry.jobs.end();) {
            if ((*it)->state->finished) {
                done.push_back(*it);
                it = registry.jobs.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto& job : done) job->thread->wait();
}

// Disables the owner, opens the status window and starts the thread that runs work.
using JobWork =
    std::function<PrintResult(QPrinter&, const PrintControl&, const std::shared_ptr<std::atomic<int>>&)>;

std::shared_ptr<PrintJobState> launch(QWidget* owner, std::unique_ptr<QPrinter> printer, JobWork work,
                                      PrintFinished finished = {}) {
    reapFinishedJobs();
    static bool exitHook = [] {
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] { waitForPrintJobs(true); });
        return true;
    }();
    (void)exitHook;

    auto job = std::make_shared<RunningJob>();
    job->state = std::make_shared<PrintJobState>();
    job->finished = std::move(finished);
    PrintJobState& s = *job->state;
    s.owner = owner;
    s.printerName = printer->printerName().isEmpty() ? printer->outputFileName() : printer->printerName();
    if (owner) owner->setEnabled(false);
    s.statusWindow = new PrintStatusWindow(owner, s.abortFlag, s.printerName);
    s.statusWindow->setAttribute(Qt::WA_DeleteOnClose);
    s.statusWindow->show();

    PrintControl control;
    control.abortFlag = s.abortFlag.get();
    std::weak_ptr<RunningJob> weak = job;
    control.status = [weak](const std::string& text) {
        if (auto j = weak.lock()) postStatus(j, text);
    };
    std::shared_ptr<QPrinter> device(std::move(printer));
    // The thread holds the job only weakly: the registry keeps it until the thread is waited for,
    // so the last reference never goes on the thread itself.
    job->thread.reset(QThread::create([weak, device, control, work = std::move(work)] {
        auto job = weak.lock();
        if (!job) return;
        job->state->result = work(*device, control, job->state->abortFlag);
        onGuiThread([job] { finishOnGui(job); });
    }));
    {
        std::lock_guard lock(registry.mutex);
        registry.jobs.push_back(job);
    }
    job->thread->start();
    return job->state;
}

}  // namespace

std::unique_ptr<QPrinter> choosePrinter(QWidget* owner, bool ask) {
    if (chooserSlot()) return chooserSlot()(owner, ask);
    return systemPrinter(owner, ask);
}

void setPrinterChooser(PrinterChooser chooser) { chooserSlot() = std::move(chooser); }

std::shared_ptr<PrintJobState> startTextPrint(QWidget* owner, bool ask, std::size_t rows, GuiRowReader reader) {
    std::unique_ptr<QPrinter> printer = choosePrinter(owner, ask);
    if (!printer) return nullptr;
    auto shared = std::make_shared<GuiRowReader>(std::move(reader));
    return launch(owner, std::move(printer),
                  [rows, shared](QPrinter& device, const PrintControl& control,
                                 const std::shared_ptr<std::atomic<int>>& abortFlag) {
                      qtprint::PainterTextTarget target(device, hooksFor(device));
                      TextPrintJob job;
                      job.rows = rows;
                      job.control = control;
                      job.fetch = guiFetch(shared, abortFlag);
                      return runTextPrint(target, job);
                  });
}

std::shared_ptr<PrintJobState> startHtmlPrint(QWidget* owner, bool ask, std::string html) {
    return startHtmlPrint(owner, choosePrinter(owner, ask), std::move(html));
}

std::shared_ptr<PrintJobState> startHtmlPrint(QWidget* owner, std::unique_ptr<QPrinter> printer, std::string html,
                                              PrintFinished finished) {
    if (!printer) return nullptr;
    return launch(
        owner, std::move(printer),
        [html = std::move(html)](QPrinter& device, const PrintControl& control,
                                 const std::shared_ptr<std::atomic<int>>&) {
            qtprint::DocumentHtmlTarget target(device, hooksFor(device));
            return runHtmlPrint(target, {html, control});
        },
        std::move(finished));
}

std::unique_ptr<QPrinter> pdfPrinter(const QString& path) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setResolution(qtprint::kPdfResolution);
    printer->setPageLayout(qtprint::pdfPageLayout());
    return printer;
}

std::size_t runningPrintJobs() {
    reapFinishedJobs();
    std::lock_guard lock(registry.mutex);
    return registry.jobs.size();
}

void waitForPrintJobs(bool abort) {
    for (;;) {
        {
            std::lock_guard lock(registry.mutex);
            if (abort)
                for (auto& job : registry.jobs) job->state->abortFlag->store(1);
        }
        if (runningPrintJobs() == 0) return;
        // A job's end reaches this thread as finishOnGui, which wakes the loop to count again.
        QEventLoop loop;
        jobWaiters().push_back(&loop);
        loop.exec();
        std::erase(jobWaiters(), &loop);
    }
}

}  // namespace corvane::gui

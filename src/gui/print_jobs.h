#pragma once
// Print jobs of the desktop program, each on a thread of its own with its own "Print Status"
// window and abort flag: the text print of the packet list and the HTML print of a prepared page.
// The window that starts a job is disabled while it runs.
#include <QPointer>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "print/print_target.h"
#include "print/text_print_job.h"

#include <QPrinter>
class QWidget;

namespace corvane::gui {

class PrintStatusWindow;

// Chooses where a job prints: with ask set, the system's print dialog (owned by owner); without
// it, the default printer. Null when the user cancelled the dialog, or when there is no default
// printer (the user is told so: Qt would otherwise print to a PDF file nobody asked for).
std::unique_ptr<QPrinter> choosePrinter(QWidget* owner, bool ask);
// Replaces the chooser (tests print to PDF files); an empty function restores the real one.
using PrinterChooser = std::function<std::unique_ptr<QPrinter>(QWidget* owner, bool ask)>;
void setPrinterChooser(PrinterChooser chooser);

// Untranslated; the message box shows QCoreApplication::translate("corvane::gui::PrintJobs", it).
inline constexpr const char* kNoPrinterText = QT_TRANSLATE_NOOP("corvane::gui::PrintJobs",
    "No default printer is installed, so nothing was printed.\r\n"
    "Use \"Print...\" to choose a printer or a PDF file.");

// Reads rows [first, first + count) of the list to print; called on the GUI thread.
using GuiRowReader = std::function<void(std::size_t first, std::size_t count, std::vector<PrintRow>& out)>;

// One running job, shared by its thread and the GUI thread.
struct PrintJobState {
    std::shared_ptr<std::atomic<int>> abortFlag = std::make_shared<std::atomic<int>>(0);
    QPointer<QWidget> owner;
    QPointer<PrintStatusWindow> statusWindow;
    QString printerName;
    std::atomic<bool> finished{false};
    PrintResult result;  // valid once finished
};

// Starts the text print of rows [0, rows) of a list; nothing when no printer was chosen.
std::shared_ptr<PrintJobState> startTextPrint(QWidget* owner, bool ask, std::size_t rows, GuiRowReader reader);
// Starts the HTML print of a copy of a page; nothing when no printer was chosen.
std::shared_ptr<PrintJobState> startHtmlPrint(QWidget* owner, bool ask, std::string html);
// The same on a printer of the caller's (a PDF file); finished runs on the GUI thread at the end.
using PrintFinished = std::function<void(const PrintResult&)>;
std::shared_ptr<PrintJobState> startHtmlPrint(QWidget* owner, std::unique_ptr<QPrinter> printer, std::string html,
                                              PrintFinished finished = {});

// A printer that writes a PDF file laid out as corvane-cli writes it (A4, 10 mm margins).
std::unique_ptr<QPrinter> pdfPrinter(const QString& path);

// The jobs still running.
std::size_t runningPrintJobs();
// Waits for every job to end, serving the GUI thread in an event loop woken as each ends; with
// abort set, cancels them first.
// Used at exit and by tests.
void waitForPrintJobs(bool abort);

}  // namespace corvane::gui

// Print jobs on their threads: the text print and the HTML print into PDF files, the status
// window, the owner disabled meanwhile, Cancel at a page boundary, and the missing printer.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "gui/print_jobs.h"
#include "gui/print_status_window.h"
#include "gui_fixture.h"
#include "screenshots.h"
#include "print_test_support.h"

namespace corvane::gui {
namespace {

using test::findAction;
using test::findWidget;

using namespace testing;

// Rows whose cells read "r<row>c<column>"; notes whether they were read on the GUI thread.
struct RowSource {
    // Stays true once a single read has run on another thread; a later read on the GUI thread does
    // not clear it.
    bool offGuiThread = false;
    // Counts calls of the reader, not rows, so 0 means that no job asked for anything.
    std::size_t reads = 0;
    // The function returned keeps a pointer to this object, so the source has to stay in place for
    // as long as a job may read from it.
    GuiRowReader reader() {
        return [this](std::size_t first, std::size_t count, std::vector<PrintRow>& out) {
            offGuiThread = offGuiThread || QThread::currentThread() != qApp->thread();
            ++reads;
            // Covers the half-open range from first to first + count and appends to out without
            // clearing it. With first 84 and count 1 it adds one row, whose sixth cell reads
            // "r84c5".
            for (std::size_t r = first; r < first + count; ++r) {
                PrintRow row;
                for (int c = 0; c < kPrintedColumns; ++c)
                    row[c] = std::string("r").append(std::to_string(r)).append("c").append(std::to_string(c));
                out.push_back(row);
            }
        };
    }
};

// Jobs started here print into a PDF in a temporary directory, because the chooser hands back a
// PDF printer instead of opening a dialog. The tests then read that file back.
struct PrintJobs : ::testing::Test {
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, and the owner is not shown.
        if (!havePoppler()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are needed";
        owner.resize(300, 200);
        owner.show();
    }
    // GoogleTest calls this before it destroys the fixture's members, so the owner, the directory
    // and the chooser still exist while running jobs come to their end.
    void TearDown() override { waitForPrintJobs(true); }
    QTemporaryDir dir;
    // Built from dir, which must stay declared above it: members are initialised in the order of
    // their declaration.
    QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    // One entry for each call of the chooser, holding its ask flag. Comparing the whole vector
    // checks the flag and also that the chooser ran exactly once.
    std::vector<bool> asked;
    QWidget owner;
    // Last, so that the chooser is gone before what it uses.
    ScopedPrinterChooser chooser{[this](QWidget*, bool ask) {
        asked.push_back(ask);
        return pdfPrinter(pdf);
    }};
};

TEST_F(PrintJobs, TextPrintRunsOnItsThreadWithTheStatusWindow) {
    RowSource source;
    auto job = startTextPrint(&owner, true, 85, source.reader());
    ASSERT_TRUE(job);
    EXPECT_EQ(asked, std::vector<bool>{true});
    EXPECT_FALSE(owner.isEnabled());
    ASSERT_TRUE(job->statusWindow);
    EXPECT_EQ(job->statusWindow->windowTitle(), "Print Status");
    EXPECT_EQ(job->statusWindow->printerText(), pdf);
    EXPECT_EQ(job->statusWindow->pageText(), "Starting print job...");
    EXPECT_TRUE(job->statusWindow->isVisible());
    EXPECT_TRUE(findWidget<QPushButton>(*job->statusWindow, "cancelButton")->isEnabled());
    EXPECT_TRUE(test::saveScreenshot(*job->statusWindow, QStringLiteral("print-status.png")));

    // The job works on its own thread, so its result is read only after the atomic finished flag
    // has turned true.
    ASSERT_TRUE(test::waitFor([&] { return job->finished.load(); }, 20000));
    EXPECT_EQ(job->result.outcome, PrintOutcome::Done);
    EXPECT_EQ(job->result.pagesPrinted, 3);
    EXPECT_TRUE(owner.isEnabled());
    // The window may outlast the finished flag for a moment, so its deletion gets a wait of its
    // own.
    EXPECT_TRUE(test::waitFor([&] { return job->statusWindow.isNull(); }, 20000));
    EXPECT_FALSE(source.offGuiThread);

    EXPECT_EQ(pdfPages(pdf.toStdString()), 3);
    const auto pages = pdfPageLines(pdf.toStdString());
    ASSERT_EQ(pages.size(), 3u);
    // 85 rows at 42 to a page: 42 + 42 + 1.
    const std::size_t rowsOnPage[] = {42, 42, 1};
    for (std::size_t p = 0; p < 3; ++p) {
        const TextPrintPage page = textPrintPage(pages[p]);
        ASSERT_EQ(page.rows.size(), rowsOnPage[p]) << p;
        EXPECT_EQ(page.title, "Corvane Session");
        EXPECT_TRUE(holdsTheHeadings(page.headings)) << page.headings;
        EXPECT_EQ(page.footer, "Page " + std::to_string(p + 1) + " of 3");
        // The pages start at rows 0, 42 and 84, so first is "r0", "r42" and "r84".
        const std::string first = std::string("r").append(std::to_string(42 * p));
        // rfind with position 0 tests for a prefix: the line must begin with the first cell of its
        // row, and the next check finds the sixth cell on the same line.
        EXPECT_EQ(page.rows[0].rfind(first + "c0", 0), 0u) << page.rows[0];
        EXPECT_NE(page.rows[0].find(first + "c5"), std::string::npos) << page.rows[0];
    }
}

TEST_F(PrintJobs, CancelEnablesTheOwnerAtOnceAndStopsAtAPageBoundary) {
    // Cancel, Escape and the close box all cancel: a status window once gone could not.
    const std::pair<const char*, std::function<void(PrintStatusWindow&)>> ways[] = {
        {"Cancel", [](PrintStatusWindow& w) { findWidget<QPushButton>(w, "cancelButton")->click(); }},
        {"Escape", [](PrintStatusWindow& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
        {"close box", [](PrintStatusWindow& w) { w.close(); }},
    };
    for (const auto& [name, cancel] : ways) {
        SCOPED_TRACE(name);
        RowSource source;
        // 42 * 400 is 16800 rows, enough to keep the job busy while the test cancels it. The page
        // count expected below is 401, not 400: as with 85 rows and 3 pages, it is rows / 42 in
        // whole numbers, plus one.
        auto job = startTextPrint(&owner, false, 42 * 400, source.reader());
        ASSERT_TRUE(job);
        // Cancel once a few pages are out; the status window shows the page being printed.
        const QRegularExpression pageText(QStringLiteral("^Printing page (\\d+) of 401 \\.\\.\\.$"));
        // While there is no status window the text is empty and does not match, so the wait goes
        // on instead of following a null pointer.
        ASSERT_TRUE(test::waitFor([&] {
            const auto match = pageText.match(job->statusWindow ? job->statusWindow->pageText() : QString());
            return match.hasMatch() && match.captured(1).toInt() >= 3;
        }, 20000));
        EXPECT_FALSE(owner.isEnabled());
        cancel(*job->statusWindow);
        // Checked straight after the cancel, without waiting for the job: the owner is usable
        // again even if the thread is still finishing its page.
        EXPECT_TRUE(owner.isEnabled());
        EXPECT_TRUE(job->abortFlag->load());
        ASSERT_TRUE(test::waitFor([&] { return job->finished.load(); }, 20000));
        EXPECT_TRUE(job->statusWindow.isNull() || !job->statusWindow->isVisible());
        EXPECT_EQ(job->result.outcome, PrintOutcome::Aborted);
        EXPECT_LT(job->result.pagesPrinted, 401);
        // The status window had reached page 3 before the cancel, and a page once begun is
        // finished, so at least 3 pages are out.
        EXPECT_GE(job->result.pagesPrinted, 3);

        // The file holds the pages printed before Cancel, each of them whole.
        const auto pages = pdfPageLines(pdf.toStdString());
        EXPECT_EQ(static_cast<int>(pages.size()), job->result.pagesPrinted);
        // Fewer than 401 pages were printed, so the short last page cannot be among them and each
        // page must hold the full 42 rows.
        for (const auto& page : pages) EXPECT_EQ(textPrintPage(page).rows.size(), 42u);
        EXPECT_EQ(pdfPages(pdf.toStdString()), job->result.pagesPrinted);
        // The next way prints to the same path, and this round's source is destroyed at the end of
        // the loop body, so the job has to be over first.
        waitForPrintJobs(false);
    }
}

TEST_F(PrintJobs, HtmlPrintOfAPageIntoItsRectangle) {
    std::string html = "<BODY BGCOLOR=#ffffff><h2>Alert List</h2><table>";
    for (int r = 0; r < 300; ++r) html += "<tr><td>row " + std::to_string(r) + "</td></tr>";
    html += "</table></body>";
    auto job = startHtmlPrint(&owner, false, html);
    ASSERT_TRUE(job);
    EXPECT_EQ(asked, std::vector<bool>{false});
    EXPECT_FALSE(owner.isEnabled());
    ASSERT_TRUE(test::waitFor([&] { return job->finished.load(); }, 20000));
    EXPECT_EQ(job->result.outcome, PrintOutcome::Done);
    // How many pages 300 rows take depends on the layout, so the test asks only for more than one
    // and compares the file with the job's own count.
    EXPECT_GT(job->result.pageCount, 1);
    EXPECT_TRUE(owner.isEnabled());
    EXPECT_EQ(pdfPages(pdf.toStdString()), job->result.pageCount);
    const auto pages = pdfPageLines(pdf.toStdString());
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(pages.front().front(), "Alert List");
    EXPECT_EQ(pages.back().back(), "row 299");
    // Every row once, in order, across the pages.
    int next = 0;
    for (const auto& page : pages) {
        for (const auto& line : page) {
            if (line.rfind("row ", 0) == 0) {
                // next moves on with each row line found. If row 57 were missing, "row 58" would
                // be compared with "row 57" and fail; rows missing at the very end show up in the
                // final count of 300.
                EXPECT_EQ(line, "row " + std::to_string(next++));
            }
        }
    }
    EXPECT_EQ(next, 300);
}

// The system's own choice of printer, for the cases where there is no printer to choose.
struct SystemPrinter : ::testing::Test {
    void SetUp() override { owner.show(); }
    void TearDown() override { waitForPrintJobs(true); }
    QWidget owner;
};

TEST_F(SystemPrinter, NoDefaultPrinterIsReportedAndNothingStarts) {
    if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "this machine has a default printer";
    QString caption, text;
    // Has to be set up before the print starts, since a modal box holds up the call until it is
    // closed; the helper's timer fires inside the box's own event loop.
    answerNextModal([&](QWidget* modal) {
        caption = modal->windowTitle();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) text = box->text();
        modal->close();
    });
    RowSource source;
    // No job comes back, and the checks below confirm that nothing is left behind: the owner is
    // enabled, no row was read and no job is running.
    EXPECT_FALSE(startTextPrint(&owner, false, 10, source.reader()));
    EXPECT_EQ(caption, "Corvane 2.0");
    EXPECT_EQ(text, kNoPrinterText);
    EXPECT_TRUE(owner.isEnabled());
    EXPECT_EQ(source.reads, 0u);
    EXPECT_EQ(runningPrintJobs(), 0u);
}

TEST_F(SystemPrinter, CancelledPrintDialogStartsNothing) {
    bool sawDialog = false;
    answerNextModal([&](QWidget* modal) {
        // The type is noted before the dialog is rejected, so that another modal dialog turning up
        // here would fail the test.
        sawDialog = qobject_cast<QPrintDialog*>(modal) != nullptr;
        static_cast<QDialog*>(modal)->reject();
    });
    EXPECT_FALSE(startHtmlPrint(&owner, true, "<p>x</p>"));
    EXPECT_TRUE(sawDialog);
    EXPECT_TRUE(owner.isEnabled());
    EXPECT_EQ(runningPrintJobs(), 0u);
}

}  // namespace
}  // namespace corvane::gui

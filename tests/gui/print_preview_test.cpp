// The print preview window offscreen: the page it shows, Print, Export as PDF..., and its
// position kept under its caption.
#include <gtest/gtest.h>

#include <QFile>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTest>

#include "gui/print_jobs.h"
#include "gui/print_preview_window.h"
#include "print/preview_page.h"
#include "modal_answers.h"
#include "gui_fixture.h"
#include "screenshots.h"
#include "print_test_support.h"
#include "settings/settings_store.h"
#include "settings/window_rect.h"

namespace corvane::gui {
namespace {

using test::findAction;
using test::findWidget;

using namespace testing;

// Builds the HTML of a small ARP table with two rows. The callback supplies columns 0 to 2 and
// returns an empty string for columns beyond them, which keeps it inside the three cells each row
// has.
std::string arpPage() {
    const std::vector<std::vector<std::string>> rows = {{"2", "00:11:22:33:44:55", "10.0.0.1"},
                                                        {"1", "00:11:22:33:44:66", "10.0.0.2"}};
    return buildPreviewPage(PreviewTab::Arp, rows.size(), [&](std::size_t r, int c) {
               return c < 3 ? rows[r][c] : std::string();
           }).html;
}

TEST(PrintPreview, OpensAtTheTopOfALongPage) {
    SettingsStore settings;
    QWidget owner;
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < 400; ++i) rows.push_back({std::to_string(i), "00:11:22:33:44:55", "10.0.0." + std::to_string(i % 250)});
    const std::string html = buildPreviewPage(PreviewTab::Arp, rows.size(), [&](std::size_t r, int c) {
                                 return c < 3 ? rows[r][c] : std::string();
                             }).html;
    // Made with new and given the owner as parent. The settings are declared before the owner, so
    // they outlive it and any preview it still has to delete.
    auto* preview = new PrintPreviewWindow(&owner, settings, html);
    preview->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
    QCoreApplication::processEvents();
    QScrollBar* bar = preview->view()->verticalScrollBar();
    // The page must be longer than the view; otherwise a scroll value of 0 would prove nothing.
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), 0);
    // The first line of the page is in view.
    EXPECT_EQ(preview->view()->cursorForPosition(QPoint(4, 4)).blockNumber(), 0);
    preview->close();
}

TEST(PrintPreview, ShowsTheTableAndKeepsItsPosition) {
    SettingsStore settings;
    QWidget owner;
    auto* preview = new PrintPreviewWindow(&owner, settings, arpPage());
    preview->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
    EXPECT_EQ(preview->windowTitle(), "Print Preview");
    // Although it has a parent, the preview must be a window of its own, and not modal, so that it
    // does not block the owner.
    EXPECT_TRUE(preview->isWindow());
    EXPECT_FALSE(preview->isModal());
    EXPECT_EQ(findWidget<QPushButton>(*preview, "printButton")->text(), "Print");
    EXPECT_EQ(findWidget<QPushButton>(*preview, "exportButton")->text(), "Export as PDF...");
    EXPECT_EQ(findWidget<QPushButton>(*preview, "closeButton")->text(), "Close");
    for (QWidget* w : {static_cast<QWidget*>(preview->view()), static_cast<QWidget*>(findWidget<QPushButton>(*preview, "printButton")),
                       static_cast<QWidget*>(findWidget<QPushButton>(*preview, "exportButton")), static_cast<QWidget*>(findWidget<QPushButton>(*preview, "closeButton"))})
        EXPECT_FALSE(w->accessibleName().isEmpty());
    // The page fills the window below the 34 pixels of the buttons.
    EXPECT_EQ(preview->view()->geometry(), QRect(0, 34, preview->width(), preview->height() - 34));
    const QString text = preview->view()->toPlainText();
    for (const char* part : {"ARP Table", "Count", "MAC Address", "IP Address", "Ethernet Adapter Info",
                             "00:11:22:33:44:55", "10.0.0.2"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(part))) << part;
    EXPECT_TRUE(test::saveScreenshot(*preview, QStringLiteral("print-preview.png")));

    preview->resize(600, 400);
    preview->move(40, 50);
    // Turns null when the preview is deleted, which lets the test see that closing the window also
    // destroys it.
    QPointer<PrintPreviewWindow> watch(preview);
    QTest::mouseClick(findWidget<QPushButton>(*preview, "closeButton"), Qt::LeftButton);
    EXPECT_TRUE(test::waitFor([&] { return watch.isNull(); }, 20000));
    // The position is stored under the window's caption, so a changed caption would no longer find
    // the old entry.
    const auto rect = readWindowRect(settings, "Print Preview");
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->left, 40);
    EXPECT_EQ(rect->top, 50);

    // The next preview opens where the last one closed.
    PrintPreviewWindow again(&owner, settings, arpPage());
    EXPECT_EQ(again.pos(), QPoint(40, 50));
}

TEST(PrintPreview, PrintGoesToTheDefaultPrinterAndExportWritesAPdf) {
    if (!havePoppler()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are needed";
    QTemporaryDir dir;
    const QString printed = dir.filePath(QStringLiteral("printed.pdf"));
    std::vector<bool> asked;
    ScopedPrinterChooser chooser([&](QWidget*, bool ask) {
        asked.push_back(ask);
        return pdfPrinter(printed);
    });
    SettingsStore settings;
    QWidget owner;
    PrintPreviewWindow preview(&owner, settings, arpPage());
    preview.show();
    QTest::mouseClick(findWidget<QPushButton>(preview, "printButton"), Qt::LeftButton);
    // The Print button passes false for ask, so the printer is taken without a dialog.
    EXPECT_EQ(asked, std::vector<bool>{false});
    // Here the preview itself is the window disabled while the job runs, not its owner.
    EXPECT_FALSE(preview.isEnabled());
    ASSERT_TRUE(test::waitFor([&] { return runningPrintJobs() == 0; }, 20000));
    EXPECT_TRUE(preview.isEnabled());
    // From here on the test's chooser no longer supplies printed.pdf, so the export has to write
    // to the name picked in its file dialog.
    chooser.reset();

    // Export as PDF... asks for a name and gives it the .pdf ending.
    const QString exported = dir.filePath(QStringLiteral("exported.pdf"));
    {
        // Lives only in this block, so it is gone before answerNextModal waits for the error box
        // further down.
        test::ModalAnswers answers;
        answers.chooseFile(dir.filePath(QStringLiteral("exported")));
        QTest::mouseClick(findWidget<QPushButton>(preview, "exportButton"), Qt::LeftButton);
        // Both conditions are needed: no job may be running yet when the wait begins, and the file
        // may exist before the job has finished writing it.
        ASSERT_TRUE(test::waitFor([&] { return runningPrintJobs() == 0 && QFile::exists(exported); }, 20000));
    }
    for (const QString& pdf : {printed, exported}) {
        EXPECT_EQ(pdfPages(pdf.toStdString()), 1);
        const auto pages = pdfPageLines(pdf.toStdString());
        ASSERT_EQ(pages.size(), 1u);
        // Four lines are the title, the headings and the two rows, which makes index 2 the first
        // row, the one whose address ends in 55.
        ASSERT_GE(pages[0].size(), 4u);
        EXPECT_EQ(pages[0][0], "ARP Table");
        EXPECT_NE(pages[0][2].find("00:11:22:33:44:55"), std::string::npos) << pages[0][2];
    }

    // A file that cannot be written is reported.
    QString text;
    answerNextModal([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) text = box->text();
        modal->close();
    });
    // Called directly with a path, which leaves out the file dialog: the only modal box expected
    // is the error message.
    preview.exportPdf(QStringLiteral("/nonexistent/dir/x.pdf"));
    // The message may come after exportPdf has returned, so the test waits until the box's text
    // has been picked up.
    EXPECT_TRUE(test::waitFor([&] { return !text.isEmpty(); }, 20000));
    EXPECT_EQ(text, "Cannot write /nonexistent/dir/x.pdf");
}

}  // namespace
}  // namespace corvane::gui

// The main window's print commands: "&Print..." and the toolbar's Print start the text print of
// the packet list, "Print Preview" opens a preview of the selected tab.
#include <QAction>
#include <QPushButton>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QTextBrowser>

#include "decode/packet_page.h"
#include "gui/decoder_window.h"
#include "gui/models/packet_list_model.h"
#include "gui/print_jobs.h"
#include "gui/print_preview_window.h"
#include "gui/print_status_window.h"
#include "gui_fixture.h"
#include "screenshots.h"
#include "print_test_support.h"

namespace corvane::gui::test {
namespace {

using namespace corvane::gui::testing;

struct PrintCommands : GuiTest {
    void TearDown() override { waitForPrintJobs(true); }
    // Rows "r<i>" in every column but the size.
    void addRows(MainWindow& w, std::size_t n) {
        const std::uint8_t frame[60] = {};
        for (std::size_t i = 0; i < n; ++i) {
            const std::string t = std::string("r").append(std::to_string(i));
            state.packets.append(PacketTime{}, frame, {t + "time", t + "src", t + "dst", "60", "tcp", t + "info", t + "msg"});
        }
        w.pumpPublishedRows();
    }
    QList<PrintPreviewWindow*> previews(MainWindow& w) { return w.findChildren<PrintPreviewWindow*>(); }

    QTemporaryDir out;
    QString pdf = out.filePath(QStringLiteral("list.pdf"));
    std::vector<bool> asked;
    std::vector<QWidget*> owners;
    // Last, so that the chooser is gone before what it uses.
    ScopedPrinterChooser chooser{[this](QWidget* owner, bool ask) {
        asked.push_back(ask);
        owners.push_back(owner);
        return pdfPrinter(pdf);
    }};
};

TEST_F(PrintCommands, BothPrintCommandsPrintThePacketListAsShown) {
    if (!havePoppler()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are needed";
    MainWindow& w = window();
    addRows(w, 43);
    struct Case {
        const char* command;
        bool ask;
    } cases[] = {{"print", true}, {"toolbar_print", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        asked.clear();
        QAction* action = findAction(w, c.command);
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        EXPECT_EQ(asked, std::vector<bool>{c.ask});
        EXPECT_EQ(owners.back(), &w);
        EXPECT_FALSE(w.isEnabled());
        // The status window belongs to the main window and stays usable while the main window is not.
        QList<PrintStatusWindow*> status;
        for (PrintStatusWindow* s : w.findChildren<PrintStatusWindow*>())
            if (s->isVisible()) status.push_back(s);
        ASSERT_EQ(status.size(), 1);
        EXPECT_TRUE(findWidget<QPushButton>(*status[0], "cancelButton")->isEnabled());
        ASSERT_TRUE(waitFor([&] { return runningPrintJobs() == 0; }, 20000));
        EXPECT_TRUE(w.isEnabled());
        EXPECT_EQ(pdfPages(pdf.toStdString()), 2);
        const auto pages = pdfPageLines(pdf.toStdString());
        ASSERT_EQ(pages.size(), 2u);
        EXPECT_EQ(textPrintPage(pages[0]).rows.size(), 42u);
        const TextPrintPage second = textPrintPage(pages[1]);
        ASSERT_EQ(second.rows.size(), 1u);
        EXPECT_EQ(second.title, "Corvane Session");
        EXPECT_EQ(second.footer, "Page 2 of 2");
        // Six columns; the rule message is not printed.
        const std::string& last = second.rows[0];
        std::size_t at = 0;
        for (const char* cell : {"r42time", "r42src", "r42dst", "60", "tcp", "r42info"}) {
            at = last.find(cell, at);
            ASSERT_NE(at, std::string::npos) << cell << " in " << last;
        }
        EXPECT_EQ(last.find("r42msg"), std::string::npos) << last;
    }
}

TEST_F(PrintCommands, ToolbarPrintWithoutADefaultPrinterSaysSo) {
    if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "this machine has a default printer";
    chooser.reset();
    MainWindow& w = window();
    QString text;
    answerNextModal([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) text = box->text();
        modal->close();
    });
    findAction(w, "toolbar_print")->trigger();
    EXPECT_EQ(text, kNoPrinterText);
    EXPECT_EQ(runningPrintJobs(), 0u);
    EXPECT_TRUE(w.isEnabled());
}

TEST_F(PrintCommands, PreviewShowsTheSelectedTabAsItStoodWhenOpened) {
    MainWindow& w = window();
    addRows(w, 2);
    updateArpTable(state.arp, "10.0.0.1", "00:11:22:33:44:55");
    updateArpTable(state.arp, "10.0.0.2", "00:11:22:33:44:66");
    struct Case {
        int tab;
        std::vector<const char*> texts;
        std::size_t rows;  // rows of the table, the header row included
    } cases[] = {
        {MainWindow::AlertsTab, {"Alert List", "IDS Message", "r1time", "r1msg"}, 3},
        {MainWindow::CountersTab, {"Counters List", "Counter ID", "Total Bytes", "255"}, 257},
        {MainWindow::ArpTab, {"ARP Table", "Ethernet Adapter Info", "00:11:22:33:44:66", "10.0.0.2"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        w.setCurrentTab(c.tab);
        const qsizetype before = previews(w).size();
        findAction(w, "print_preview")->trigger();
        const auto open = previews(w);
        ASSERT_EQ(open.size(), before + 1);
        PrintPreviewWindow* preview = open.back();
        EXPECT_TRUE(preview->isVisible());
        EXPECT_TRUE(preview->isWindow());
        for (const char* text : c.texts)
            EXPECT_TRUE(preview->view()->toPlainText().contains(QString::fromLatin1(text))) << text;
        std::size_t rows = 0;
        for (std::size_t at = 0; (at = preview->pageHtml().find("<tr>", at)) != std::string::npos; ++at) ++rows;
        EXPECT_EQ(rows, c.rows);
    }
    // Every preview stays open, and none follows the lists after it opened.
    EXPECT_EQ(previews(w).size(), 3);
    addRows(w, 1);
    EXPECT_EQ(previews(w).front()->pageHtml().find("r2time"), std::string::npos);
    EXPECT_TRUE(saveScreenshot(*previews(w).front(), QStringLiteral("print-preview-alerts.png")));
}

TEST_F(PrintCommands, DecoderPrintsItsPageWithAndWithoutTheDialog) {
    if (!havePoppler()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are needed";
    MainWindow& w = window();
    DecoderPacket packet;
    packet.time = PacketTime{2026, 12, 4, 31, 9, 0, 0, 2};
    packet.bytes = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 0xAA, 0xBB, 0xCC, 0x0D, 0xEE, 0xF1, 0x08, 0x06};
    packet.bytes.resize(60);
    auto* decoder = new DecoderWindow(ctx, packet, &w);
    decoder->show();
    struct Case {
        QAction* action;
        bool ask;
    } cases[] = {{decoder->printAction(), true}, {decoder->quickPrintAction(), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ask);
        asked.clear();
        ASSERT_TRUE(c.action->isEnabled());
        c.action->trigger();
        EXPECT_EQ(asked, std::vector<bool>{c.ask});
        EXPECT_EQ(owners.back(), decoder);
        EXPECT_FALSE(decoder->isEnabled());
        EXPECT_TRUE(w.isEnabled());
        ASSERT_TRUE(waitFor([&] { return runningPrintJobs() == 0; }, 20000));
        EXPECT_TRUE(decoder->isEnabled());
        EXPECT_EQ(pdfPages(pdf.toStdString()), 1);
        std::string page;
        const auto pages = pdfPageLines(pdf.toStdString());
        ASSERT_EQ(pages.size(), 1u);
        for (const auto& line : pages[0]) page += line + "\n";
        EXPECT_NE(page.find("Packet Timestamp: 9:00:00:002"), std::string::npos) << page;
        EXPECT_NE(page.find("Ethernet_II Frame Header"), std::string::npos) << page;
    }
    decoder->close();
}

}  // namespace
}  // namespace corvane::gui::test

// The decoder window over the main window's packet list: opening, stepping, its own frame copy,
// packet files, saves in each form, the splitter and "Save this packet...".
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>

#include "decode/hex_dump.h"
#include "decode/packet_page.h"
#include "gui/decoder_commands.h"
#include "gui/decoder_window.h"
#include "gui/widgets/page_browser.h"
#include "gui/widgets/split_pane.h"
#include "gui_fixture.h"
#include "settings/window_rect.h"
#include "modal_answers.h"
#include "sample_frames.h"

namespace corvane::gui::test {
namespace {

QString pageOf(const PacketTime& time, const Bytes& frame, const PortTable& ports) {
    std::string page;
    appendPacketPage(page, time, frame, ports);
    return QString::fromLatin1(page.data(), static_cast<qsizetype>(page.size()));
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QByteArray asBytes(const std::string& s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); }
QByteArray asBytes(const Bytes& b) { return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size())); }

class DecoderWindowTest : public GuiTest {
protected:
    const PacketTime times[3] = {{2026, 12, 4, 31, 9, 0, 0, 1}, {2026, 12, 4, 31, 9, 5, 7, 42}, {2026, 12, 4, 31, 23, 59, 59, 999}};
    const Bytes frames[3] = {udpFrame(50), tcpFrame(1514), udpFrame(200, 'z')};

    MainWindow& listed() {
        MainWindow& w = window();
        for (int i = 0; i < 3; ++i) state.packets.append(times[i], frames[i], {"t", "s", "d", "n", "ty", "i", "m"});
        w.pumpPublishedRows();
        return w;
    }
    std::vector<DecoderWindow*> decoders() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto list = window().findChildren<DecoderWindow*>();
        return {list.begin(), list.end()};
    }
};

TEST_F(DecoderWindowTest, OpensOnTheSelectedRowAndStepsAlongTheList) {
    MainWindow& w = listed();
    ModalAnswers answers;
    findAction(w, "decode")->trigger();  // nothing selected
    ASSERT_EQ(answers.boxes.size(), 1u);
    EXPECT_EQ(answers.boxes[0].caption, "Corvane 2.0");
    EXPECT_EQ(answers.boxes[0].text, "Nothing to decode!");
    EXPECT_EQ(answers.boxes[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(decoders().empty());

    w.selectPacketRow(1);
    findAction(w, "decode")->trigger();
    ASSERT_EQ(decoders().size(), 1u);
    DecoderWindow* d = decoders()[0];
    EXPECT_EQ(d->windowTitle(), "Decoder");
    EXPECT_EQ(d->pageHtml(), pageOf(times[1], frames[1], state.ports));
    std::string dump;
    appendHexDump(dump, frames[1]);
    EXPECT_TRUE(d->dumpText() == QString::fromLatin1(dump.c_str()).remove(QLatin1Char(0x0d)));

    // Next keeps the page scrolled where it was; on the last row it does nothing.
    d->resize(600, 400);
    QCoreApplication::processEvents();
    QScrollBar* bar = d->pageView()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 40);
    bar->setValue(40);
    findAction(*d, "nextAction")->trigger();
    EXPECT_EQ(w.selectedPacketRow(), 2u);
    EXPECT_EQ(d->packet().bytes, frames[2]);
    EXPECT_EQ(bar->value(), std::min(40, bar->maximum()));
    findAction(*d, "nextAction")->trigger();
    EXPECT_EQ(w.selectedPacketRow(), 2u);
    EXPECT_EQ(d->packet().bytes, frames[2]);
    for (int i = 0; i < 3; ++i) findAction(*d, "previousAction")->trigger();
    EXPECT_EQ(w.selectedPacketRow(), 0u);
    EXPECT_EQ(d->packet().bytes, frames[0]);
    EXPECT_EQ(d->packet().time, times[0]);

    // A second window, from a double click on the list, holds its own copy; clearing the list
    // touches neither.
    w.show();
    QCoreApplication::processEvents();
    QTableView* list = w.packetView();
    const QRect third = list->visualRect(list->model()->index(2, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, third.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, third.center());
    EXPECT_EQ(w.selectedPacketRow(), 2u);
    ASSERT_EQ(decoders().size(), 2u);
    w.packetView()->clearSelection();
    state.packets.clear();
    for (DecoderWindow* each : decoders()) {
        const bool first = each == d;
        EXPECT_EQ(each->packet().bytes, first ? frames[0] : frames[2]);
        findAction(*each, "nextAction")->trigger();  // no selected row: nothing
        EXPECT_EQ(each->packet().bytes, first ? frames[0] : frames[2]);
    }
    EXPECT_TRUE(answers.boxes.size() == 1u);
}

TEST_F(DecoderWindowTest, SavesInEachFormAndOpensPacketFiles) {
    MainWindow& w = listed();
    w.selectPacketRow(0);
    DecoderWindow* d = DecoderWindow::openOnSelection(ctx);
    ASSERT_NE(d, nullptr);
    QTemporaryDir dir;
    std::string page, dump;
    appendPacketPage(page, times[0], frames[0], state.ports);
    appendHexDump(dump, frames[0]);
    const std::pair<const char*, QByteArray> cases[] = {
        {"f.htm", asBytes(page)}, {"f.html", asBytes(page)}, {"f.xhtml", asBytes(page)}, {"f.txt", asBytes(dump)},
        {"F.TXT", asBytes(frames[0])}, {"f.pkt", asBytes(frames[0])}, {"f", asBytes(frames[0])},
    };
    for (const auto& [name, content] : cases) {
        EXPECT_TRUE(d->saveAs(dir.filePath(name))) << name;
        EXPECT_EQ(fileBytes(dir.filePath(name)), content) << name;
    }
    // Through the chooser: the page is offered first, so a bare name becomes an HTML file.
    ModalAnswers answers;
    answers.chooseFile(dir.filePath("chosen"));
    findAction(*d, "saveAction")->trigger();
    EXPECT_EQ(fileBytes(dir.filePath("chosen.html")), asBytes(page));

    // Open: a packet file's frame with an unknown time; Next then goes on from the list.
    QFile(dir.filePath("f.pkt")).copy(dir.filePath("upper.PKT"));
    QFile(dir.filePath("empty.pkt")).open(QIODevice::WriteOnly);
    answers.chooseFile(dir.filePath("f.pkt"));
    findAction(*d, "openAction")->trigger();
    EXPECT_EQ(d->packet().bytes, frames[0]);
    EXPECT_NE(d->pageHtml().indexOf("Packet Timestamp: Unknown"), -1);
    EXPECT_FALSE(d->openPacketFile(dir.filePath("upper.PKT")));
    EXPECT_FALSE(d->openPacketFile(dir.filePath("empty.pkt")));
    ASSERT_EQ(answers.boxes.size(), 2u);
    EXPECT_EQ(answers.boxes[0].text, "Can only decode .pkt files!");
    EXPECT_EQ(answers.boxes[1].text, "Error loading file!");
    EXPECT_EQ(answers.boxes[1].icon, QMessageBox::Warning);
    EXPECT_NE(d->pageHtml().indexOf("Packet Timestamp: Unknown"), -1);  // the frame stayed
    findAction(*d, "nextAction")->trigger();
    EXPECT_EQ(d->packet().bytes, frames[1]);
    EXPECT_EQ(w.selectedPacketRow(), 1u);
    d->close();
}

TEST_F(DecoderWindowTest, SplitterHeldDraggedAndKept) {
    MainWindow& w = listed();
    w.selectPacketRow(0);
    for (auto [stored, held] : {std::pair{20, 60}, {900, 510}}) {
        writeInt(settings, kKeyDecoderSplitterPos, stored);
        DecoderWindow* d = DecoderWindow::openOnSelection(ctx);
        ASSERT_NE(d, nullptr);
        SplitPane* pane = findWidget<SplitPane>(*d, "splitPane");
        pane->resize(600, 700);
        EXPECT_EQ(pane->splitterPosition(), held);
        d->close();
    }
    DecoderWindow* d = DecoderWindow::openOnSelection(ctx);
    ASSERT_NE(d, nullptr);
    SplitPane* pane = findWidget<SplitPane>(*d, "splitPane");
    pane->resize(600, 600);
    pane->setSplitterPosition(350);
    EXPECT_EQ(d->pageView()->geometry(), QRect(0, 30, 600, 319));
    EXPECT_EQ(d->hexView()->geometry(), QRect(0, 352, 600, 248));
    pane->resize(600, 250);
    EXPECT_EQ(pane->splitterPosition(), 220);
    pane->resize(600, 90);  // too low: the layout stays
    EXPECT_EQ(d->hexView()->geometry(), QRect(0, 222, 600, 28));
    pane->resize(600, 600);

    auto drag = [&](int y, Qt::KeyboardModifiers modifiers) {
        QTest::mousePress(pane, Qt::LeftButton, Qt::NoModifier, QPoint(300, pane->splitterPosition()));
        QMouseEvent move(QEvent::MouseMove, QPointF(300, y), pane->mapToGlobal(QPointF(300, y)), Qt::NoButton,
                         Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(pane, &move);
        QTest::mouseRelease(pane, Qt::LeftButton, Qt::NoModifier, QPoint(300, y));
    };
    drag(300, Qt::NoModifier);
    EXPECT_EQ(pane->splitterPosition(), 300);
    drag(80, Qt::NoModifier);  // above 100
    EXPECT_EQ(pane->splitterPosition(), 300);
    drag(590, Qt::NoModifier);  // closer than 30 to the bottom
    EXPECT_EQ(pane->splitterPosition(), 300);
    drag(400, Qt::ShiftModifier);
    EXPECT_EQ(pane->splitterPosition(), 300);
    EXPECT_FALSE(pane->dragging());

    d->move(40, 50);
    d->close();
    EXPECT_EQ(readInt(settings, kKeyDecoderSplitterPos), 300);
    EXPECT_TRUE(readWindowRect(settings, std::string_view("Decoder")).has_value());
}

TEST_F(DecoderWindowTest, SaveThisPacketWritesTheSelectedRow) {
    MainWindow& w = listed();
    QTemporaryDir dir;
    ModalAnswers answers;
    answers.chooseFile(dir.filePath("none"));
    findAction(w, "save_packet")->trigger();  // no row selected
    ASSERT_EQ(answers.boxes.size(), 1u);
    EXPECT_EQ(answers.boxes[0].text, "Nothing to save!");
    EXPECT_EQ(answers.boxes[0].icon, QMessageBox::Warning);
    EXPECT_FALSE(QFile::exists(dir.filePath("none.pkt")));

    w.selectPacketRow(2);
    answers.chooseFile(dir.filePath("row"));  // the raw bytes are offered first
    findAction(w, "save_packet")->trigger();
    EXPECT_EQ(fileBytes(dir.filePath("row.pkt")), asBytes(frames[2]));
    EXPECT_EQ(w.statusText(1), "Packet saved!");
    findAction(w, "save_packet")->trigger();  // cancelled: nothing happens
    EXPECT_EQ(answers.choosersCancelled, 1);

    EXPECT_TRUE(saveSelectedPacket(ctx, dir.filePath("row.txt")));
    std::string dump;
    appendHexDump(dump, frames[2]);
    EXPECT_EQ(fileBytes(dir.filePath("row.txt")), asBytes(dump));
    EXPECT_FALSE(saveSelectedPacket(ctx, dir.filePath("missing/row.pkt")));
    EXPECT_EQ(w.statusText(1), "Error saving packet!");
    EXPECT_EQ(answers.boxes.size(), 1u);
}

}  // namespace
}  // namespace corvane::gui::test

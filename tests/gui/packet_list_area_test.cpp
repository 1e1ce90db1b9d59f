// The Alerts page: the display filter's box (the same table corvane-cli list --show is tested
// with), sorting by the column headings, rows arriving while the view is sorted, Find, and the
// commands that keep working in capture order.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTableView>
#include <atomic>
#include <thread>

#include "../display_filter_cases.h"
#include "capture/dispatcher.h"
#include "capture/packet_list.h"
#include "gui/decoder_window.h"
#include "gui/models/packet_list_model.h"
#include "gui/packet_list_area.h"
#include "gui/widgets/display_filter_box.h"
#include "gui/widgets/find_bar.h"
#include "../platform/tool_namespaces.h"
#include "gui_fixture.h"
#include "sample_frames.h"
#include "screenshots.h"

namespace corvane::gui::test {
namespace {

class PacketListAreaTest : public GuiTest {
protected:
    MainWindow& listed(const std::vector<filtercases::Frame>& frames = filtercases::frames()) {
        MainWindow& w = window();
        for (const auto& f : frames) dispatchFrame(state, {2026, 12, 4, 31, 9, 0, 0, 0}, f, false);
        w.pumpPublishedRows();
        return w;
    }
    // The list rows the view shows, top to bottom.
    std::vector<int> viewRows() {
        PacketListModel* m = window().packetModel();
        std::vector<int> rows;
        for (int r = 0; r < m->rowCount(); ++r) rows.push_back(static_cast<int>(m->listRow(r)));
        return rows;
    }
    // The texts of a column as the view shows them, top to bottom.
    QStringList column(int c) {
        QAbstractItemModel* m = window().packetView()->model();
        QStringList texts;
        for (int r = 0; r < m->rowCount(); ++r) texts << m->index(r, c).data().toString();
        return texts;
    }
    void typeFilter(const QString& text) {
        QLineEdit* box = window().packetArea()->filterBox()->edit();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    void clickHeading(int section) {
        QHeaderView* header = window().packetView()->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(section) + header->sectionSize(section) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    QLabel* shownLabel() { return findWidget<QLabel>(window(), "shownRows"); }
};

TEST_F(PacketListAreaTest, TheFilterBoxShowsTheRowsOfEachExpression) {
    MainWindow& w = listed();
    w.show();
    for (const auto& c : filtercases::cases()) {
        typeFilter(QString::fromLatin1(c.expression));
        EXPECT_EQ(viewRows(), c.rows) << c.expression;
        EXPECT_EQ(findWidget<QLabel>(*w.packetArea()->filterBox(), "displayFilterError")->text(), QString()) << c.expression;
        if (*c.expression) {
            EXPECT_TRUE(shownLabel()->isVisible()) << c.expression;
            EXPECT_EQ(shownLabel()->text(), QStringLiteral("%1 of 6 rows shown").arg(c.rows.size())) << c.expression;
        }
    }
    // The list, the counters and the status texts are the capture's, not the filter's.
    EXPECT_EQ(state.packets.size(), 6u);
    EXPECT_EQ(state.capture.rowsAdded.load(), 6u);
}

TEST_F(PacketListAreaTest, ErrorsShowAsTheUserTypesAndEscapeClears) {
    MainWindow& w = listed();
    w.show();
    DisplayFilterBox* box = w.packetArea()->filterBox();
    typeFilter(QStringLiteral("udp any any -> any 53"));
    ASSERT_EQ(viewRows(), (std::vector<int>{0}));

    // Each keystroke is checked; an expression with an error is never applied.
    box->edit()->selectAll();
    QTest::keyClick(box->edit(), Qt::Key_Backspace);
    QTest::keyClicks(box->edit(), QStringLiteral("tcp 10.0."));
    EXPECT_EQ(findWidget<QLabel>(*box, "displayFilterError")->text(),
              QStringLiteral("Incorrect number of parameters, please correct rule. (protocol source port -> destination port)"));
    QTest::keyClicks(box->edit(), QStringLiteral("x any -> any 80"));
    EXPECT_EQ(findWidget<QLabel>(*box, "displayFilterError")->text(), QStringLiteral("\"10.0.x\" is not an address (any, a.b.c.d, a.b.c.d/n)"));
    QTest::keyClick(box->edit(), Qt::Key_Return);
    EXPECT_EQ(viewRows(), (std::vector<int>{0}));
    EXPECT_EQ(shownLabel()->text(), QStringLiteral("1 of 6 rows shown"));

    // Typing a valid expression applies it once typing pauses, without Enter.
    box->edit()->selectAll();
    QTest::keyClicks(box->edit(), QStringLiteral("tcp any any <> any 80"));
    EXPECT_EQ(findWidget<QLabel>(*box, "displayFilterError")->text(), QString());
    EXPECT_TRUE(waitFor([&] { return viewRows() == std::vector<int>{1, 2}; }));

    QTest::keyClick(box->edit(), Qt::Key_Escape);
    EXPECT_EQ(box->edit()->text(), QString());
    EXPECT_EQ(viewRows(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_FALSE(shownLabel()->isVisible());
}

TEST_F(PacketListAreaTest, HeadingsSortTheViewAndNeverTheList) {
    const std::vector<filtercases::Frame> frames = {udpFrame(300), udpFrame(60), tcpFrame(1514), udpFrame(90)};
    MainWindow& w = listed(frames);
    w.show();
    QHeaderView* header = w.packetView()->horizontalHeader();
    EXPECT_FALSE(header->isSortIndicatorShown() && header->sortIndicatorSection() >= 0);
    w.selectPacketRow(3);

    struct Step {
        int heading;
        QStringList sizes;
        int indicator;
        Qt::SortOrder order;
    };
    const Step steps[] = {
        {ColSize, {"60", "90", "300", "1514"}, ColSize, Qt::AscendingOrder},   // as numbers
        {ColSize, {"1514", "300", "90", "60"}, ColSize, Qt::DescendingOrder},  // again: reversed
        {ColSize, {"300", "60", "1514", "90"}, -1, Qt::AscendingOrder},        // a third time: capture order
        {ColType, {"1514", "300", "60", "90"}, ColType, Qt::AscendingOrder},   // tcp before udp, ties in capture order
    };
    for (const Step& s : steps) {
        clickHeading(s.heading);
        EXPECT_EQ(column(ColSize), s.sizes) << s.heading;
        EXPECT_EQ(header->sortIndicatorSection(), s.indicator);
        if (s.indicator >= 0) {
            EXPECT_EQ(header->sortIndicatorOrder(), s.order);
        }
        // The selected row stays the list's row 3, wherever the view puts it.
        EXPECT_EQ(w.selectedPacketRow(), 3u);
    }
    // The core's list is still in capture order, and the commands read it so.
    EXPECT_EQ(state.packets.text(0, ColSize), "300");
    EXPECT_EQ(state.packets.text(2, ColSize), "1514");
    EXPECT_EQ(w.packetCellText(1, ColSize), QStringLiteral("60"));
    w.selectPacketRow(2);
    EXPECT_EQ(w.packetView()->selectionModel()->selectedRows().first().row(), 0);  // tcp sorts first
    EXPECT_EQ(w.selectedPacketRow(), 2u);
}

TEST_F(PacketListAreaTest, RowsArrivingWhileSortedGoToTheirPlaces) {
    MainWindow& w = listed({udpFrame(300), udpFrame(60)});
    w.show();
    clickHeading(ColSize);
    w.selectPacketRow(0);  // the 300-byte row
    for (std::size_t size : {1000u, 42u, 299u, 301u}) dispatchFrame(state, {}, udpFrame(size), false);
    w.pumpPublishedRows();
    EXPECT_EQ(column(ColSize), (QStringList{"42", "60", "299", "300", "301", "1000"}));
    EXPECT_EQ(w.packetView()->verticalHeader()->count(), 6);
    EXPECT_EQ(w.selectedPacketRow(), 0u);
    EXPECT_EQ(w.packetView()->selectionModel()->selectedRows().first().row(), 3);

    // A filter and a sort together: new rows that pass go to their places, the others stay out.
    typeFilter(QStringLiteral("no-such-word"));
    typeFilter(QStringLiteral("udp"));
    dispatchFrame(state, {}, tcpFrame(100), false);
    dispatchFrame(state, {}, udpFrame(100), false);
    w.pumpPublishedRows();
    EXPECT_EQ(column(ColSize), (QStringList{"42", "60", "100", "299", "300", "301", "1000"}));
    EXPECT_EQ(shownLabel()->text(), QStringLiteral("7 of 8 rows shown"));
    dispatchFrame(state, {}, tcpFrame(120), false);  // hidden: the count of rows still grows
    w.pumpPublishedRows();
    EXPECT_EQ(shownLabel()->text(), QStringLiteral("7 of 9 rows shown"));
}

TEST_F(PacketListAreaTest, FindSelectsTheNextMatchWrapsAndSaysNotFound) {
    MainWindow& w = listed();
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    FindBar* bar = findWidget<FindBar>(*w.packetArea(), "findBar");
    EXPECT_FALSE(bar->isVisible());
    w.packetView()->setFocus();
    QTest::keyClick(w.packetView(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return bar->isVisible(); }));
    EXPECT_TRUE(bar->edit()->hasFocus());

    QTest::keyClicks(bar->edit(), QStringLiteral("192.168.0.1"));
    const std::vector<std::size_t> expected = {0, 1, 2, 3, 4, 0};  // every row but the last, then round again
    for (std::size_t row : expected) {
        QTest::keyClick(bar->edit(), Qt::Key_Return);
        EXPECT_EQ(w.selectedPacketRow(), row);
        EXPECT_FALSE(bar->notFound());
    }
    QTest::keyClick(bar->edit(), Qt::Key_Return, Qt::ShiftModifier);  // backwards, round past the start
    EXPECT_EQ(w.selectedPacketRow(), 4u);

    bar->edit()->selectAll();
    QTest::keyClicks(bar->edit(), QStringLiteral("nowhere"));
    QTest::keyClick(bar->edit(), Qt::Key_Return);
    EXPECT_TRUE(bar->notFound());
    EXPECT_EQ(findWidget<QLabel>(*bar, "findSign")->text(), QStringLiteral("Not found"));
    EXPECT_EQ(w.selectedPacketRow(), 4u);
    bar->edit()->setText(QStringLiteral("192.168.0.\u20ac"));  // no row holds a character beyond one byte
    QTest::keyClick(bar->edit(), Qt::Key_Return);
    EXPECT_TRUE(bar->notFound());
    EXPECT_EQ(w.selectedPacketRow(), 4u);

    // Find looks only at the rows the filter shows, in the view's order.
    typeFilter(QStringLiteral("udp"));
    bar->edit()->selectAll();
    QTest::keyClicks(bar->edit(), QStringLiteral("UDP"));
    QTest::keyClick(bar->edit(), Qt::Key_Return);
    EXPECT_FALSE(bar->notFound());
    EXPECT_EQ(w.selectedPacketRow(), 0u);
    QTest::keyClick(bar->edit(), Qt::Key_Return);
    EXPECT_EQ(w.selectedPacketRow(), 5u);

    QTest::keyClick(bar->edit(), Qt::Key_Escape);
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(PacketListAreaTest, WordsMatchHostNamesOnceTheyArrive) {
    MainWindow& w = listed();
    w.show();
    typeFilter(QStringLiteral("example"));
    ASSERT_EQ(viewRows(), std::vector<int>{});
    AddressNames& names = state.packets.names();
    const std::uint64_t g = names.generation();
    ASSERT_TRUE(names.add(g, "10.0.0.254", "server.example"));
    ASSERT_TRUE(names.cover(g, state.packets.size()));
    w.packetModel()->namesChanged();
    EXPECT_TRUE(waitFor([&] { return viewRows() == std::vector<int>{0, 1, 2}; }));
    // A name arriving soon after is taken in too, a little later.
    ASSERT_TRUE(names.add(g, "10.1.2.3", "far.example"));
    w.packetModel()->namesChanged();
    w.packetModel()->namesChanged();
    EXPECT_TRUE(waitFor([&] { return viewRows() == std::vector<int>{0, 1, 2, 3}; }));
    EXPECT_EQ(column(ColSource).at(3), QStringLiteral("far.example"));
}

TEST_F(PacketListAreaTest, DecoderStepsInCaptureOrderOverTheShownRows) {
    MainWindow& w = listed();
    w.show();
    typeFilter(QStringLiteral("10.0.0.254"));
    clickHeading(ColSize);
    clickHeading(ColSize);  // descending: the view's order is not capture order
    w.selectPacketRow(0);
    DecoderWindow* decoder = DecoderWindow::openOnSelection(ctx);
    ASSERT_NE(decoder, nullptr);
    decoder->next();
    EXPECT_EQ(w.selectedPacketRow(), 1u);
    decoder->next();
    EXPECT_EQ(w.selectedPacketRow(), 2u);
    decoder->next();  // rows 3 to 5 are hidden: nowhere to go
    EXPECT_EQ(w.selectedPacketRow(), 2u);
    decoder->previous();
    EXPECT_EQ(w.selectedPacketRow(), 1u);
    decoder->close();
}

// A live capture on the loopback adapter of a namespace of the test's own goes on while the view
// is sorted and filtered: every refresh puts the new rows in their places.
TEST_F(PacketListAreaTest, LiveCaptureGoesOnWhileSortedAndFiltered) {
    if (!isRoot()) GTEST_SKIP() << "capturing needs root";
    tooltest::ToolNamespace net(tooltest::toolPrefix("s"));
    ASSERT_TRUE(net.ok() && net.enter()) << "could not make the namespace " << net.name();
    MainWindow& w = window("lo");
    w.show();
    clickHeading(ColSize);
    clickHeading(ColSize);  // largest first
    typeFilter(QStringLiteral("udp any any -> any 9"));
    std::atomic<bool> stop{false};
    std::thread sender([&stop] {
        const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        char payload[600] = {};
        for (int i = 0; !stop.load(); ++i) {
            to.sin_port = htons(i % 3 ? 9 : 10);  // a third to port 10, which the filter hides
            ::sendto(fd, payload, static_cast<std::size_t>(i * 37 % 500 + 1), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ::close(fd);
    });
    ASSERT_TRUE(w.startCapture());
    const bool listed = waitFor([&] { return w.packetModel()->rowCount() >= 60; }, 10000);
    w.stopCapture();
    stop = true;
    sender.join();
    w.waitForCaptureEnd();
    ASSERT_TRUE(listed);
    frontEnd.tick();
    const QStringList sizes = column(ColSize);
    for (int r = 1; r < sizes.size(); ++r) ASSERT_GE(sizes[r - 1].toInt(), sizes[r].toInt()) << "row " << r;
    // Only datagrams to port 9 are shown (IPv4 on Ethernet II: the UDP destination port at 36).
    for (int r = 0; r < w.packetModel()->rowCount(); ++r) {
        const PacketRecord rec = state.packets.record(w.packetModel()->listRow(r));
        ASSERT_GE(rec.length, 38u);
        ASSERT_EQ(rec.bytes[36] << 8 | rec.bytes[37], 9) << "view row " << r;
    }
    EXPECT_EQ(shownLabel()->text(), QStringLiteral("%1 of %2 rows shown").arg(w.packetModel()->rowCount()).arg(state.packets.size()));
    EXPECT_LT(static_cast<std::size_t>(w.packetModel()->rowCount()), state.packets.size());
    EXPECT_EQ(w.packetView()->verticalHeader()->count(), w.packetModel()->rowCount());
}

TEST_F(PacketListAreaTest, ScreenshotWithTheFilterAndFindBars) {
    MainWindow& w = listed();
    w.resize(900, 520);
    w.show();
    typeFilter(QStringLiteral("tcp 10.0.0.0/8 any <> any 80"));
    clickHeading(ColSource);
    findWidget<FindBar>(*w.packetArea(), "findBar")->open();
    QTest::keyClicks(findWidget<FindBar>(*w.packetArea(), "findBar")->edit(), QStringLiteral("192.168"));
    QTest::keyClick(findWidget<FindBar>(*w.packetArea(), "findBar")->edit(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(shownLabel()->text(), QStringLiteral("2 of 6 rows shown"));
    EXPECT_EQ(w.packetView()->horizontalHeader()->sortIndicatorSection(), ColSource);
    EXPECT_TRUE(findWidget<FindBar>(*w.packetArea(), "findBar")->isVisible());
    EXPECT_TRUE(saveScreenshot(w, QStringLiteral("main-window-filter.png")));
    QTest::keyClicks(findWidget<FindBar>(*w.packetArea(), "findBar")->edit(), QStringLiteral("x"));
    QTest::keyClick(findWidget<FindBar>(*w.packetArea(), "findBar")->edit(), Qt::Key_Return);
    w.packetArea()->filterBox()->edit()->selectAll();
    QTest::keyClicks(w.packetArea()->filterBox()->edit(), QStringLiteral("tcp 10.0.0.0/40 any <> any 80"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(findWidget<QLabel>(*w.packetArea()->filterBox(), "displayFilterError")->text().isEmpty());
    EXPECT_TRUE(saveScreenshot(w, QStringLiteral("main-window-filter-error.png")));
}

}  // namespace
}  // namespace corvane::gui::test

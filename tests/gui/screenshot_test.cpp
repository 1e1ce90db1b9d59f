// Pictures of the main window and its dialogs (tools/screenshots.sh collects them for a person to
// look at). Each test checks what its picture must show before it takes it: the window's parts,
// the rows and graph bars of a capture, each dialog's controls and texts; the picture itself must
// not be blank.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTextBrowser>
#include <algorithm>

#include "gui/about_dialog.h"
#include "gui/adapter_dialog.h"
#include "gui/end_of_capture_dialog.h"
#include "gui/list_clearing_dialog.h"
#include "gui/models/packet_list_model.h"
#include "gui/widgets/traffic_graph_widget.h"
#include "gui_fixture.h"
#include "screenshots.h"

namespace corvane::gui::test {
namespace {

using ScreenshotTest = GuiTest;

QStringList buttonTexts(QWidget& w) {
    QStringList texts;
    for (QPushButton* b : w.findChildren<QPushButton*>()) texts << b->text();
    return texts;
}

TEST_F(ScreenshotTest, MainWindowAtRest) {
    MainWindow& w = window();
    w.resize(800, 500);
    w.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(tabBar(w)->count(), 3);
    EXPECT_EQ(tabBar(w)->tabText(0), "Alerts");
    EXPECT_EQ(tabBar(w)->tabText(2), "Arp Table");
    QAbstractItemModel* list = w.packetView()->model();
    ASSERT_EQ(list->columnCount(), 7);
    EXPECT_EQ(list->headerData(0, Qt::Horizontal).toString(), "Timestamp");
    EXPECT_EQ(list->headerData(6, Qt::Horizontal).toString(), "IDS Message");
    EXPECT_TRUE(w.packetView()->isVisible());
    EXPECT_TRUE(trafficGraph(w)->isVisible());
    EXPECT_EQ(list->rowCount(), 0);
    EXPECT_TRUE(saveScreenshot(w, QStringLiteral("main-window.png")));
}

TEST_F(ScreenshotTest, LiveMainWindowDuringACapture) {
    if (!isRoot()) GTEST_SKIP() << "capturing needs root";
    MainWindow& w = window("lo");
    w.resize(900, 560);
    w.show();
    ASSERT_TRUE(w.startCapture());
    ASSERT_TRUE(waitFor([&] { return frontEnd.latestStatus(0) == "Listening..."; }));  // the adapter is open
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&from), sizeof from), 0);
    socklen_t fromLength = sizeof from;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&from), &fromLength);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(53);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A few seconds of rising traffic, so the graph has bars to show: 40, 80, 120 and 160
    // datagrams in the four seconds.
    int sent = 0;
    for (int second = 0; second < 4; ++second) {
        for (int i = 0; i < 40 * (second + 1); ++i) {
            char payload[200] = {};
            if (::sendto(fd, payload, 64 + (i % 5) * 30, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) > 0) ++sent;
            QTest::qWait(1000 / (40 * (second + 1)));
        }
    }
    ::close(fd);
    EXPECT_EQ(sent, 400);
    // Our datagrams among whatever else crossed the loopback adapter meanwhile: UDP from our
    // socket's port to port 53.
    const auto ours = [&] {
        int n = 0;
        for (std::size_t i = 0; i < state.packets.size(); ++i) {
            const auto f = state.packets.record(i).frame();
            if (f.size() < 14 + 20 + 8 || f[12] != 0x08 || f[13] != 0x00 || f[23] != 17) continue;
            const std::size_t t = 14 + 4 * std::size_t{f[14] & 0x0Fu};
            if (t + 4 <= f.size() && (f[t] << 8 | f[t + 1]) == ntohs(from.sin_port) && (f[t + 2] << 8 | f[t + 3]) == 53) ++n;
        }
        return n;
    };
    EXPECT_TRUE(waitFor([&] { return ours() == 400; })) << ours() << " of our 400 datagrams listed";
    // Shown in the window too, once its refresh tick has come.
    const auto listed = static_cast<int>(state.packets.size());
    EXPECT_TRUE(waitFor([&] { return w.packetView()->model()->rowCount() >= listed; }))
        << w.packetView()->model()->rowCount() << " of " << listed << " rows shown";
    const TrafficGraph& graph = trafficGraph(w)->graph();
    EXPECT_GE(graph.count, 3) << "a sample a second";
    EXPECT_GT(*std::max_element(graph.samples.begin(), graph.samples.begin() + graph.count), 0) << "no bar to show";
    EXPECT_TRUE(saveScreenshot(w, QStringLiteral("main-window-capture.png")));
    w.setCurrentTab(MainWindow::CountersTab);
    QCoreApplication::processEvents();
    EXPECT_TRUE(counterView(w)->isVisible());
    EXPECT_FALSE(w.packetView()->isVisible());
    EXPECT_TRUE(saveScreenshot(w, QStringLiteral("main-window-counters.png")));
    w.stopCapture();
    w.waitForCaptureEnd();
}

TEST_F(ScreenshotTest, DialogsOfTheMainWindow) {
    MainWindow& w = window();
    AdapterSource adapters;
    adapters.list = [](std::string&) { return std::vector<AdapterInfo>{{"lo", "Loopback"}, {"eth0", "Ethernet"}}; };
    adapters.properties = [](std::string_view) {
        return AdapterProperties{"802.3", "00-00-00-00-00-00", "65550 bytes", "Unknown"};
    };
    ctx.adapter = "lo";
    AdapterDialog adapter(&w, ctx, {{"lo", "Loopback"}, {"eth0", "Ethernet"}}, adapters);
    EndOfCaptureDialog end(&w);
    ListClearingDialog clearing(w);
    AboutDialog about(&w);

    ASSERT_EQ(adapter.list()->count(), 2);
    EXPECT_EQ(adapter.list()->currentRow(), 0);
    EXPECT_EQ(adapter.propertyText(0), "802.3");
    EXPECT_EQ(adapter.propertyText(2), "65550 bytes");
    EXPECT_EQ(buttonTexts(end), (QStringList{"Save to Disk", "View", "Cancel"}));
    bool complete = false;
    for (QLabel* l : end.findChildren<QLabel*>()) complete = complete || l->text() == "Packet Capture Complete.";
    EXPECT_TRUE(complete);
    EXPECT_EQ(clearing.headingText(), "Flushing allocated memory. Please wait...");
    EXPECT_EQ(clearing.figureText(), "0 packets deleted");
    EXPECT_FALSE(about.page()->toPlainText().isEmpty());
    EXPECT_TRUE(buttonTexts(about).contains("Close"));

    const struct {
        QWidget* dialog;
        const char* name;
    } kShots[] = {{&adapter, "adapter"}, {&end, "end-of-capture"}, {&clearing, "clearing"}, {&about, "about"}};
    for (const auto& shot : kShots) {
        SCOPED_TRACE(shot.name);
        shot.dialog->adjustSize();
        EXPECT_TRUE(saveScreenshot(*shot.dialog, QStringLiteral("dialog-%1.png").arg(QLatin1String(shot.name))));
    }
}

}  // namespace
}  // namespace corvane::gui::test

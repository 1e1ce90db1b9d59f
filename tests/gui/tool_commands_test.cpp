// The main window's tool, remote and resolution commands: the pop-up's hand-overs open the right
// window with the row's address and start it; Resolve IPs shows host names in the list through the
// overlay and pauses a running capture for the time of the job.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QTableView>

#include "capture/address_resolution.h"
#include "gui/host_lookup_window.h"
#include "gui/models/packet_list_model.h"
#include "gui/ping_window.h"
#include "gui/server_window.h"
#include "gui/traceroute_window.h"
#include "gui/whois_window.h"
#include "gui/widgets/history_combo_box.h"
#include "gui_fixture.h"
#include "screenshots.h"
#include "settings/settings_keys.h"
#include "tools/tool_handover.h"
#include "tools/whois_text.h"

namespace corvane::gui::test {
namespace {

using ToolCommandsTest = GuiTest;

void addRow(AppState& state, const char* src, const char* dst) {
    state.packets.append({}, {}, {"09:00:00.000", src, dst, "60 B", "UDP", "53 > 53", ""});
}

template <class W>
W* newest(MainWindow& main) {
    const auto all = main.findChildren<W*>(QString(), Qt::FindDirectChildrenOnly);
    return all.isEmpty() ? nullptr : all.back();
}

TEST_F(ToolCommandsTest, PopUpHandOversOpenTheToolWithTheRowsAddress) {
    // No lookup here leaves loopback: the whois server is a closed local port.
    writeText(settings, kKeyWhoisServers[kWhoisIpAddressServer], "127.0.0.1:1");
    MainWindow& main = window();
    addRow(state, "127.0.0.1", "127.0.0.2");
    frontEnd.tick();
    main.selectPacketRow(0);
    // 127.0.0.2 has no name: its lookup ends with the error box, closed here.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->done(QMessageBox::Ok);
    });
    closer.start(20);
    struct Case {
        const char* command;
        ToolKind tool;
        const char* expected;
    } cases[] = {
        {"source_dns_lookup", ToolKind::HostLookup, "127.0.0.1"},
        {"destination_dns_lookup", ToolKind::HostLookup, "127.0.0.2"},
        {"source_ping", ToolKind::Ping, "127.0.0.1"},
        {"destination_ping", ToolKind::Ping, "127.0.0.2"},
        {"source_trace_route", ToolKind::TraceRoute, "127.0.0.1"},
        {"destination_trace_route", ToolKind::TraceRoute, "127.0.0.2"},
        {"source_whois", ToolKind::Whois, "127.0.0.1"},
        {"destination_whois", ToolKind::Whois, "127.0.0.2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_TRUE(findAction(main, c.command)->isEnabled());
        findAction(main, c.command)->trigger();
        QWidget* opened = nullptr;
        switch (c.tool) {
            case ToolKind::HostLookup: {
                auto* w = newest<HostLookupWindow>(main);
                ASSERT_NE(w, nullptr);
                EXPECT_EQ(findWidget<HistoryComboBox>(*w, "hostBox")->currentText(), c.expected);
                EXPECT_TRUE(waitFor([&] { return !w->lookingUp(); }));
                opened = w;
                break;
            }
            case ToolKind::Ping: {
                auto* w = newest<PingWindow>(main);
                ASSERT_NE(w, nullptr);
                EXPECT_EQ(findWidget<HistoryComboBox>(*w, "hostBox")->currentText(), c.expected);
                EXPECT_TRUE(w->worker().running() || w->statusText(0) == "Ping Complete.");
                findWidget<QPushButton>(*w, "pingButton")->click();  // Stop
                EXPECT_TRUE(waitFor([&] { return !w->worker().running(); }, 15000));
                opened = w;
                break;
            }
            case ToolKind::TraceRoute: {
                auto* w = newest<TracerouteWindow>(main);
                ASSERT_NE(w, nullptr);
                EXPECT_EQ(findWidget<HistoryComboBox>(*w, "hostBox")->currentText(), c.expected);
                findWidget<QPushButton>(*w, "traceButton")->click();  // Abort
                EXPECT_TRUE(waitFor([&] { return !w->worker().running(); }, 15000));
                opened = w;
                break;
            }
            case ToolKind::Whois: {
                auto* w = newest<WhoisWindow>(main);
                ASSERT_NE(w, nullptr);
                EXPECT_EQ(findWidget<HistoryComboBox>(*w, "queryBox")->currentText(), c.expected);
                EXPECT_EQ(findWidget<QComboBox>(*w, "serverBox")->currentIndex(), kWhoisIpAddressServer);
                EXPECT_TRUE(waitFor([&] { return !w->lookingUp(); }));
                opened = w;
                break;
            }
        }
        EXPECT_TRUE(opened->isVisible());
        EXPECT_TRUE(opened->close());
    }
    // The menu commands open empty windows that do not start by themselves.
    findAction(main, "ping")->trigger();
    auto* ping = newest<PingWindow>(main);
    ASSERT_NE(ping, nullptr);
    EXPECT_FALSE(ping->worker().running());
    EXPECT_EQ(ping->statusText(0), "Idle");
    ping->close();
}

TEST_F(ToolCommandsTest, ToolWindowsOpenAtExitKeepTheirSettings) {
    MainWindow& main = window();
    findAction(main, "ping")->trigger();
    findAction(main, "whois")->trigger();
    findWidget<QLineEdit>(*newest<PingWindow>(main), "countBox")->setText("7");
    findWidget<QComboBox>(*newest<WhoisWindow>(main), "serverBox")->setCurrentIndex(2);
    main.exitProgram();
    const SettingsStore saved = loadSettings(home.file("Corvane.ini"));
    EXPECT_EQ(readText(saved, kKeyPingNumberOfTimes), "7");
    EXPECT_EQ(readInt(saved, kKeyWhoisSelectedServer), 2);
    EXPECT_TRUE(hasKey(saved, kSectionCapture, "Ping Rect"));
}

TEST_F(ToolCommandsTest, ResolveIpsShowsNamesInTheListWithItsProgressTexts) {
    MainWindow& main = window();
    addRow(state, "127.0.0.1", "Broadcast");
    addRow(state, "00:11:22:33:44:55", "127.0.0.1");
    frontEnd.tick();
    ASSERT_TRUE(findAction(main, "resolve_ips")->isEnabled());
    findAction(main, "resolve_ips")->trigger();
    ASSERT_TRUE(waitFor([&] { return frontEnd.latestStatus(1) == "Operation complete!"; }));
    ASSERT_TRUE(waitFor([&] { return !main.jobsRunning(); }));
    frontEnd.tick();
    const QString name = main.packetCellText(0, ColSource);
    EXPECT_NE(name, "127.0.0.1");
    EXPECT_FALSE(name.isEmpty());
    EXPECT_EQ(main.packetCellText(1, ColDestination), name);
    EXPECT_EQ(main.packetCellText(0, ColDestination), "Broadcast");
    EXPECT_EQ(main.packetCellText(1, ColSource), "00:11:22:33:44:55");
    EXPECT_EQ(main.packetView()->model()->data(main.packetView()->model()->index(1, ColDestination)).toString(), name);
    EXPECT_EQ(state.packets.storedText(0, ColSource), "127.0.0.1");
    EXPECT_TRUE(saveScreenshot(main, QStringLiteral("resolved-list.png")));
}

// A capture on the loopback adapter is paused for the job and goes on afterwards with its figures.
TEST_F(ToolCommandsTest, ResolveIpsDuringALiveCapturePausesAndResumesIt) {
    if (!isRoot()) GTEST_SKIP() << "capturing on lo needs root";
    MainWindow& main = window("lo");
    ASSERT_TRUE(main.startCapture());
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from), 0);
    socklen_t fromLength = sizeof from;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&from), &fromLength);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(47124);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    auto sendOne = [&] { ::sendto(fd, "x", 1, 0, reinterpret_cast<sockaddr*>(&to), sizeof to); };
    // Other programs use the loopback adapter too: our row is the first of a UDP datagram from
    // 127.0.0.1 on our socket's port to 127.0.0.1 port 47124.
    auto ourRow = [&]() -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < state.packets.size(); ++i) {
            const auto f = state.packets.record(i).frame();
            const std::uint8_t ip[] = {0x08, 0x00, 0x45};
            if (f.size() < 14 + 20 + 8 || !std::equal(ip, ip + 3, f.begin() + 12) || f[23] != 17) continue;
            const auto at16 = [&](std::size_t k) { return static_cast<unsigned>(f[k] << 8 | f[k + 1]); };
            if (at16(26) == 0x7F00 && at16(28) == 0x0001 && at16(30) == 0x7F00 && at16(32) == 0x0001 &&
                at16(34) == ntohs(from.sin_port) && at16(36) == 47124)
                return i;
        }
        return std::nullopt;
    };
    std::optional<std::size_t> row;
    ASSERT_TRUE(waitFor([&] {
        sendOne();
        return (row = ourRow()).has_value();
    }));
    const auto framesBefore = state.capture.framesReceived.load();
    int starts = 0;
    QObject::connect(&main, &MainWindow::captureStarted, [&] { ++starts; });
    findAction(main, "resolve_ips")->trigger();
    ASSERT_TRUE(waitFor([&] { return frontEnd.latestStatus(1) == "Operation complete!"; }, 15000));
    ASSERT_TRUE(waitFor([&] { return starts >= 1 && engine.running(); }, 10000));
    // The row reaches the window on its next refresh tick, which may come after the job is done.
    waitFor([&] { return main.packetCellText(*row, ColSource) == "localhost"; });
    EXPECT_EQ(main.packetCellText(*row, ColSource), "localhost");
    EXPECT_EQ(main.packetCellText(*row, ColDestination), "localhost");
    EXPECT_EQ(state.packets.storedText(*row, ColSource), "127.0.0.1");
    // The counters go on from their values.
    EXPECT_TRUE(waitFor([&] {
        sendOne();
        return state.capture.framesReceived.load() > framesBefore;
    }));
    ::close(fd);
    main.stopCapture();
    main.waitForCaptureEnd();
}

TEST_F(ToolCommandsTest, BecomeServerLiveOpensTheServerWindowOnTheFixedPort) {
    const auto saved = ServerWindow::trayAvailable;
    ServerWindow::trayAvailable = [] { return false; };
    MainWindow& main = window();
    findAction(main, "become_server")->trigger();
    auto* server = newest<ServerWindow>(main);
    ASSERT_NE(server, nullptr);
    const QString first = findWidget<QListWidget>(*server, "debugList")->item(0)->text();
    EXPECT_TRUE(first == "Server started." || first == "Unable to bind to port") << first.toStdString();
    server->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(state.capture.remoteCapture.load(), 0);
    ServerWindow::trayAvailable = saved;
}

}  // namespace
}  // namespace corvane::gui::test

// Saves pictures of the main window under /tmp for a person to look at (not compared).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QPixmap>

#include "gui/about_dialog.h"
#include "gui/adapter_dialog.h"
#include "gui/command_ids.h"
#include "gui/end_of_capture_dialog.h"
#include "gui/list_clearing_dialog.h"
#include "gui/models/packet_list_model.h"
#include "gui_fixture.h"

namespace corvane::gui::test {
namespace {

using ScreenshotTest = GuiTest;

TEST_F(ScreenshotTest, MainWindowAtRest) {
    MainWindow& w = window();
    w.resize(800, 500);
    w.show();
    QCoreApplication::processEvents();
    const QString path = QDir::temp().filePath(QStringLiteral("corvane-main-window.png"));
    EXPECT_TRUE(w.grab().save(path));
}

TEST_F(ScreenshotTest, LiveMainWindowDuringACapture) {
    if (!isRoot()) GTEST_SKIP() << "capturing needs root";
    MainWindow& w = window("lo");
    w.resize(900, 560);
    w.show();
    ASSERT_TRUE(w.startCapture());
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(53);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A few seconds of rising traffic, so the graph has bars to show.
    for (int second = 0; second < 4; ++second) {
        for (int i = 0; i < 40 * (second + 1); ++i) {
            char payload[200] = {};
            ::sendto(fd, payload, 64 + (i % 5) * 30, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
            QTest::qWait(1000 / (40 * (second + 1)));
        }
    }
    ::close(fd);
    QCoreApplication::processEvents();
    const QString path = QDir::temp().filePath(QStringLiteral("corvane-main-window-capture.png"));
    EXPECT_TRUE(w.grab().save(path));
    w.setCurrentTab(MainWindow::CountersTab);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.grab().save(QDir::temp().filePath(QStringLiteral("corvane-main-window-counters.png"))));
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
    const struct {
        QWidget* dialog;
        const char* name;
    } kShots[] = {{&adapter, "adapter"}, {&end, "end-of-capture"}, {&clearing, "clearing"}, {&about, "about"}};
    for (const auto& shot : kShots) {
        shot.dialog->adjustSize();
        const QString path = QDir::temp().filePath(QStringLiteral("corvane-dialog-%1.png").arg(QLatin1String(shot.name)));
        EXPECT_TRUE(shot.dialog->grab().save(path));
    }
}

}  // namespace
}  // namespace corvane::gui::test

// The Server window and the Remote Capture dialog: two copies of the program in one process, the
// one serving a fed capture over loopback and the other downloading it into its packet list; the
// tray icon's hiding and showing of the windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTcpServer>
#include <QTemporaryDir>

#include "app_state.h"
#include "capture/arrival.h"
#include "gui/remote_capture_window.h"
#include "gui/server_window.h"
#include "gui_fixture.h"
#include "screenshots.h"
#include "platform/secret_store.h"
#include "settings/settings_keys.h"
#include "settings/settings_store.h"

namespace corvane::gui {
namespace {

using test::findAction;
using test::findWidget;

// An Ethernet II frame with an IPv4 UDP header from 10.0.0.<n> to 10.0.0.1.
std::vector<std::uint8_t> udpFrame(std::uint8_t n) {
    // 60 zero bytes: 14 for Ethernet, 20 for the IPv4 header and the rest for UDP, so each field
    // not set below reads as zero.
    std::vector<std::uint8_t> f(60, 0);
    f[12] = 0x08;
    f[14] = 0x45;
    // The IPv4 total length is 60 - 14 = 46, which fits in the low byte, so the high byte at 16
    // stays zero.
    f[17] = 46;
    f[22] = 64;
    f[23] = 17;
    // The source address takes bytes 26 to 29 and the destination 30 to 33; the two middle bytes
    // of each stay zero, which gives 10.0.0.n and 10.0.0.1.
    f[26] = 10, f[29] = n;
    f[30] = 10, f[33] = 1;
    return f;
}

// The capture a client activates: it delivers its frames through the arrival path at once and runs
// until the stop flag is set.
class FedSource : public net::RemoteCaptureSource {
public:
    // The state is held by reference, so it must outlive the source; the tests declare the state
    // first for that.
    FedSource(AppState& state, int frames) : state_(state), frames_(frames) {}
    bool start() override {
        for (int i = 0; i < frames_; ++i) frameArrived(state_, 0, udpFrame(static_cast<std::uint8_t>(i + 2)));
        return true;
    }
    // No thread or timer stands behind this source: it counts as running for as long as stopFlag
    // is zero, even after its last frame was delivered.
    bool running() const override { return state_.capture.stopFlag.load() == 0; }

private:
    AppState& state_;
    int frames_;
};

// Secrets are protected under a key of the test's own config directory.
struct ConfigHome {
    QTemporaryDir dir;
    // Members are initialised before the constructor body runs, so the old value is read before it
    // is overwritten.
    QByteArray saved = qgetenv("CORVANE_HOME");
    ConfigHome() { qputenv("CORVANE_HOME", dir.path().toUtf8()); }
    ~ConfigHome() {
        // qgetenv gives an empty array for an unset variable and for an empty one alike; both end
        // up unset again.
        if (saved.isEmpty())
            qunsetenv("CORVANE_HOME");
        else
            qputenv("CORVANE_HOME", saved);
    }
};

bool listHas(const QListWidget& list, const QString& text) { return !list.findItems(text, Qt::MatchExactly).isEmpty(); }

TEST(RemoteWindows, AClientDownloadsTheServersCaptureIntoItsPacketList) {
    // Declared first so that the directory is in place before a password is protected, and is
    // removed only after the stores and states are gone.
    ConfigHome home;
    AppState serverState, clientState;
    SettingsStore serverSettings, clientSettings;
    writeText(serverSettings, kKeyServerUser, "op");
    std::string error;
    // Both passwords are stored before the windows are built, because the windows are expected to
    // open with them filled in.
    ASSERT_TRUE(writeSecretSetting(serverSettings, kKeyServerPassword, "pw 1", error)) << error;
    writeText(clientSettings, kKeyRemoteIp, "127.0.0.1");
    writeText(clientSettings, kKeyRemoteUser, "op");
    ASSERT_TRUE(writeSecretSetting(clientSettings, kKeyRemotePassword, "pw 1", error)) << error;
    FedSource source(serverState, 3);
    serverState.capture.framesReceived = 7;  // an earlier run's figures

    QWidget serverMain;
    serverMain.show();
    auto* server = new ServerWindow(serverState, serverSettings, &serverMain, source, 0);
    server->show();
    // The client below is given this port, so the test cannot go on if it is zero.
    ASSERT_NE(server->listeningPort(), 0);
    EXPECT_EQ(findWidget<QLineEdit>(*server, "passwordBox")->text(), "pw 1");
    EXPECT_EQ(findWidget<QLineEdit>(*server, "passwordBox")->echoMode(), QLineEdit::Password);

    // With a null parent nothing else owns this window; the delete-on-close attribute set next
    // lets close() dispose of it.
    auto* client = new RemoteCaptureWindow(clientState, clientSettings, nullptr, server->listeningPort());
    client->setAttribute(Qt::WA_DeleteOnClose);
    client->show();
    EXPECT_EQ(findWidget<QLabel>(*client, "statusLine")->text(), "Idle");
    EXPECT_FALSE(findWidget<QPushButton>(*client, "captureButton")->isEnabled());
    EXPECT_EQ(findWidget<QLineEdit>(*client, "passwordBox")->text(), "pw 1");
    findWidget<QPushButton>(*client, "connectButton")->click();
    // The answer comes over a socket and needs time, so the label is polled; if the wait runs out,
    // the failure prints the text it stopped at.
    ASSERT_TRUE(test::waitFor([&] { return findWidget<QLabel>(*client, "statusLine")->text() == "Corvane Server Ready"; }))
        << findWidget<QLabel>(*client, "statusLine")->text().toStdString();
    EXPECT_FALSE(findWidget<QPushButton>(*client, "connectButton")->isEnabled());
    ASSERT_TRUE(findWidget<QPushButton>(*client, "captureButton")->isEnabled());
    findWidget<QPushButton>(*client, "captureButton")->click();
    // The caption turns at once, without waiting for the server, while the status line changes
    // only when the activation is confirmed.
    EXPECT_EQ(findWidget<QPushButton>(*client, "captureButton")->text(), "Stop");
    ASSERT_TRUE(test::waitFor([&] { return findWidget<QLabel>(*client, "statusLine")->text() == "Capture Activated"; }));
    EXPECT_TRUE(test::saveScreenshot(*client, QStringLiteral("remote-capture-window.png")));
    // The same button now acts as Stop. This one click ends the capture and fetches it, which the
    // server lists as STOP, RETR and the upload.
    findWidget<QPushButton>(*client, "captureButton")->click();
    ASSERT_TRUE(test::waitFor([&] { return findWidget<QLabel>(*client, "statusLine")->text() == "Download complete."; }))
        << findWidget<QLabel>(*client, "statusLine")->text().toStdString();

    // An ASSERT, because row 2 is read just below and must exist.
    ASSERT_EQ(clientState.packets.size(), 3u);
    EXPECT_EQ(clientState.packets.text(0, ColSource), "10.0.0.2");
    // The last frame has i = 2, hence 2 + 2 = 4: the download kept the order of arrival.
    EXPECT_EQ(clientState.packets.text(2, ColSource), "10.0.0.4");
    EXPECT_EQ(findWidget<QProgressBar>(*client, "progressBar")->value(), findWidget<QProgressBar>(*client, "progressBar")->maximum());
    EXPECT_TRUE(findWidget<QPushButton>(*client, "connectButton")->isEnabled());
    EXPECT_FALSE(findWidget<QPushButton>(*client, "captureButton")->isEnabled());
    EXPECT_EQ(findWidget<QPushButton>(*client, "captureButton")->text(), "Capture");

    const QListWidget& debug = *findWidget<QListWidget>(*server, "debugList");
    for (const char* line : {"Server started.", "Incoming connection from 127.0.0.1", "BEGN op",
                             "Capture activated from 127.0.0.1", "STOP", "RETR", "3 packets uploaded"})
        EXPECT_TRUE(listHas(debug, line)) << line;
    // The password is "pw 1", so a line holding "pw" would mean that it had been written to the
    // list.
    for (int i = 0; i < debug.count(); ++i) EXPECT_FALSE(debug.item(i)->text().contains("pw")) << i;
    // The activation kept the statistics of the run before.
    EXPECT_EQ(serverState.capture.framesReceived.load(), 10u);
    EXPECT_TRUE(test::saveScreenshot(*server, QStringLiteral("server-window.png")));

    client->close();
    server->close();
    // Lets events posted by the two closes run before the flag is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(serverState.capture.remoteCapture.load(), 0);
    // Checked after closing, so anything the windows wrote back is covered: the stored text must
    // be in protected form and still read back as the password. The first pair fixes the type of
    // the second.
    for (auto [store, key] : {std::pair{&clientSettings, kKeyRemotePassword}, {&serverSettings, kKeyServerPassword}}) {
        EXPECT_TRUE(isProtectedValue(readText(*store, key))) << key.key;
        EXPECT_EQ(readSecretSetting(*store, key, error), "pw 1") << key.key;
    }
    EXPECT_EQ(readText(clientSettings, kKeyRemoteIp), "127.0.0.1");
}

TEST(RemoteWindows, ClientRefusesABadAddressAndReportsARefusedConnection) {
    ConfigHome home;
    AppState state;
    SettingsStore settings;
    QTcpServer probe;
    // The system picks a free port; once the probe is closed nothing listens there, so a
    // connection to it is refused.
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const std::uint16_t closedPort = probe.serverPort();
    probe.close();
    auto* client = new RemoteCaptureWindow(state, settings, nullptr, closedPort);
    client->setAttribute(Qt::WA_DeleteOnClose);
    client->show();
    // The settings are empty here, so these are the dialog's own defaults.
    EXPECT_EQ(findWidget<QLineEdit>(*client, "addressBox")->text(), "0.0.0.0");
    EXPECT_EQ(findWidget<QLineEdit>(*client, "loginBox")->text(), "username");
    // Three parts instead of four. The status is read right after the click with no wait, so the
    // refusal must come before any network traffic.
    findWidget<QLineEdit>(*client, "addressBox")->setText("10.0.0");
    findWidget<QPushButton>(*client, "connectButton")->click();
    EXPECT_EQ(findWidget<QLabel>(*client, "statusLine")->text(), "Invalid IP");
    EXPECT_TRUE(findWidget<QPushButton>(*client, "connectButton")->isEnabled());
    findWidget<QLineEdit>(*client, "addressBox")->setText("127.0.0.1");
    findWidget<QPushButton>(*client, "connectButton")->click();
    ASSERT_TRUE(test::waitFor([&] { return findWidget<QLabel>(*client, "statusLine")->text() == "Connection refused."; }))
        << findWidget<QLabel>(*client, "statusLine")->text().toStdString();
    EXPECT_TRUE(findWidget<QPushButton>(*client, "connectButton")->isEnabled());
    client->close();
}

TEST(RemoteWindows, MinimizeHidesBothWindowsAndTheTrayIconBringsThemBack) {
    ConfigHome home;
    AppState state;
    SettingsStore settings;
    FedSource source(state, 0);
    // trayAvailable is static and outlives this test. EXPECT checks do not return early, so the
    // restore at the end is reached even after one fails.
    const auto savedAvailable = ServerWindow::trayAvailable;
    struct Case {
        bool tray;
    } cases[] = {{true}, {false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tray ? "with a notification area" : "without one");
        ServerWindow::trayAvailable = [&] { return c.tray; };
        // A fresh main window for each case, so that no hidden or minimised state carries over
        // from the one before.
        QWidget main;
        main.show();
        auto* server = new ServerWindow(state, settings, &main, source, 0);
        server->show();
        EXPECT_EQ(findWidget<QSystemTrayIcon>(*server, "trayIcon")->toolTip(), "Corvane (Server Mode)");
        findWidget<QPushButton>(*server, "minimizeButton")->click();
        QCoreApplication::processEvents();
        if (c.tray) {
            EXPECT_FALSE(server->isVisible());
            EXPECT_FALSE(main.isVisible());
            // Only a click brings them back.
            Q_EMIT findWidget<QSystemTrayIcon>(*server, "trayIcon")->activated(QSystemTrayIcon::Context);
            // Context is the activation that asks for the menu, Trigger a plain click.
            EXPECT_FALSE(server->isVisible());
            Q_EMIT findWidget<QSystemTrayIcon>(*server, "trayIcon")->activated(QSystemTrayIcon::Trigger);
            EXPECT_TRUE(server->isVisible());
            EXPECT_TRUE(main.isVisible());
        } else {
            // Nothing could bring hidden windows back: they are minimised instead.
            EXPECT_TRUE(server->isVisible());
            EXPECT_TRUE(main.isVisible());
            EXPECT_TRUE(server->isMinimized());
            EXPECT_TRUE(main.isMinimized());
        }
        // Both cases share the state and the source, so this server is closed before the next one
        // is built.
        server->close();
        QCoreApplication::processEvents();
    }
    ServerWindow::trayAvailable = savedAvailable;
}

}  // namespace
}  // namespace corvane::gui

#pragma once
// The "Server" window: while it is open the program listens for one remote client at a time,
// which logs in, starts a time-limited capture on this workstation and downloads its frames.
// What happens shows in the Debug list. Minimize hides this window and the main window behind a
// tray icon; a click on the icon brings both back. Where the desktop has no notification area,
// Minimize minimises both windows instead, so they can always be brought back.
#include <cstdint>
#include <functional>
#include <memory>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QWidget>

#include "net/remote_transport.h"
#include "remote/remote_protocol.h"

namespace corvane {
struct AppState;
struct SettingsStore;
}  // namespace corvane

namespace corvane::gui {

class ServerWindow : public QWidget {
    Q_OBJECT
public:
    // mainWindow is hidden and shown with this window; source starts the capture a client asks for.
    ServerWindow(AppState& state, SettingsStore& settings, QWidget* mainWindow, net::RemoteCaptureSource& source,
                 std::uint16_t port = kRemotePort);
    ~ServerWindow() override;
    std::uint16_t listeningPort() const;

    // Whether the desktop has a notification area (tests may pretend either way).
    static inline std::function<bool()> trayAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    class Transport;
    void minimize();
    void trayActivated(QSystemTrayIcon::ActivationReason reason);
    void boxesChanged();

    SettingsStore& settings_;
    QWidget* mainWindow_;
    QLineEdit* user_;
    QLineEdit* password_;
    QLineEdit* timeout_;
    QListWidget* debug_;
    QPushButton* minimize_;
    QSystemTrayIcon* tray_;
    std::unique_ptr<Transport> transport_;
    bool passwordUnreadable_ = false;
};

}  // namespace corvane::gui

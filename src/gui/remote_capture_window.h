#pragma once
// The "Remote Capture" dialog: connects to a copy of the program in server mode, logs in and
// starts a capture there, stops it, and downloads the frames into the local packet list.
#include <cstdint>
#include <memory>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "remote/remote_protocol.h"

namespace corvane {
struct AppState;
struct SettingsStore;
}  // namespace corvane

namespace corvane::gui {

class RemoteCaptureWindow : public QDialog {
    Q_OBJECT
public:
    RemoteCaptureWindow(AppState& state, SettingsStore& settings, QWidget* parent = nullptr,
                        std::uint16_t port = kRemotePort);
    ~RemoteCaptureWindow() override;

    void done(int result) override;

private:
    class Transport;
    void saveSettings();

    SettingsStore& settings_;
    std::uint16_t port_;
    QLineEdit* address_;
    QLineEdit* login_;
    QLineEdit* password_;
    QPushButton* connect_;
    QPushButton* capture_;
    QLabel* status_;
    QProgressBar* progress_;
    std::unique_ptr<Transport> transport_;
    bool passwordUnreadable_ = false;
    bool saved_ = false;
};

}  // namespace corvane::gui

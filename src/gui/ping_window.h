#pragma once
// The "Ping" window: pings a host a number of times on the ping worker's thread and lists each try
// with the average round-trip time of the echo replies.
#include <memory>

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include "tools/ping_worker.h"

namespace corvane {
struct SettingsStore;
}

namespace corvane::gui {

class HistoryComboBox;
class ToolResultList;
class ToolStatusBar;
class ToolViewBridge;

class PingWindow : public QWidget {
    Q_OBJECT
public:
    PingWindow(SettingsStore& settings, ToolServices services, QWidget* parent = nullptr);
    ~PingWindow() override;

    // The pop-up's hand-over: the text goes into the host box and the ping starts.
    void startWith(const QString& host);
    QString statusText(int part) const;
    const PingWorker& worker() const { return *worker_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void pressPing();
    void step(int delta);

    SettingsStore& settings_;
    HistoryComboBox* host_;
    QLineEdit* count_;
    QToolButton* up_;
    QToolButton* down_;
    QPushButton* ping_;
    QToolButton* copy_;
    ToolResultList* list_;
    ToolStatusBar* status_;
    ToolViewBridge* bridge_;
    std::unique_ptr<PingWorker> worker_;
};

}  // namespace corvane::gui

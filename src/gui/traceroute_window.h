#pragma once
// The "Trace Route" window: probes a host with a growing time-to-live on the traceroute worker's
// thread and lists each hop with its host name, which arrives later from a lookup of its own. The
// close box does nothing while a trace runs; when the program ends the trace is aborted instead.
#include <memory>

#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include "tools/trace_worker.h"

namespace corvane {
struct SettingsStore;
}

namespace corvane::gui {

class HistoryComboBox;
class ToolResultList;
class ToolStatusBar;
class ToolViewBridge;

class TracerouteWindow : public QWidget {
    Q_OBJECT
public:
    TracerouteWindow(SettingsStore& settings, ToolServices services, QWidget* parent = nullptr,
                     TraceWorker::Options options = {});
    ~TracerouteWindow() override;

    // The pop-up's hand-over: the text goes into the host box and the trace starts.
    void startWith(const QString& host);
    QString statusText() const;
    const TraceWorker& worker() const { return *worker_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void pressTrace();

    SettingsStore& settings_;
    HistoryComboBox* host_;
    QPushButton* trace_;
    QToolButton* copy_;
    ToolResultList* list_;
    ToolStatusBar* status_;
    ToolViewBridge* bridge_;
    std::unique_ptr<TraceWorker> worker_;
};

}  // namespace corvane::gui

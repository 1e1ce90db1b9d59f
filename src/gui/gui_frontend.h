#pragma once
// The desktop program's front end: brings the core's calls from the capture, reception and worker
// threads to the GUI thread without making those threads wait on it.
//
// Status texts keep only their latest value per part and reach the status bar on the GUI tick
// (about 100 ms); a text set on the GUI thread shows at once. New packet-list rows reach the list in
// one batch per tick through the row pump (MainWindow::pumpPublishedRows), which reads the packet
// list's published row count; counter and ARP changes mark their
// lists for a refresh on the same tick. Message boxes and the end-of-capture choice block only the
// thread that asks, until the user has answered.
#include <QObject>
#include <QString>
#include <QTimer>
#include <array>
#include <atomic>
#include <mutex>
#include <optional>
#include <string>

#include "frontend.h"

namespace corvane {
struct AppState;
}

namespace corvane::gui {

class MainWindow;

class GuiFrontEnd : public QObject, public FrontEnd {
    Q_OBJECT
public:
    static constexpr int kTickMilliseconds = 100;

    // Installs itself as state's front end; must be made on the GUI thread.
    explicit GuiFrontEnd(AppState& state, QObject* parent = nullptr);
    ~GuiFrontEnd() override;

    // The window whose status bar, lists and dialogs the calls reach (null: none yet).
    void attach(MainWindow* window);

    void status(int part, std::string_view text) override;
    void message(std::string_view caption, std::string_view text, MessageIcon icon) override;
    void beep() override;
    void rowsAdded(std::size_t first, std::size_t count) override;
    void countersChanged(int slot) override;
    void arpTableChanged(std::size_t row) override;
    void addressNamesChanged() override;
    EndOfCaptureDecision endOfCapture() override;
    std::shared_ptr<ProgressSink> openProgress(std::string_view text) override;

    // Capture notices from the engine (any thread).
    void noticeCaptureStarted();
    void noticeCaptureEnded();

    // Runs one tick now (tests and the benchmark drive it directly).
    void tick();
    // The latest text of a status part, whether or not it has reached the status bar yet.
    QString latestStatus(int part) const;

    // How the end-of-capture question is answered: by default the dialog and, for Save to Disk,
    // the file chooser; tests replace it.
    std::function<EndOfCaptureDecision()> askEndOfCapture;

Q_SIGNALS:
    void captureStarted();
    void captureEnded();

private:
    bool onGuiThread() const;
    template <class F>
    void runOnGuiThreadAndWait(F&& f);

    AppState& state_;
    MainWindow* window_ = nullptr;
    QTimer tickTimer_;

    mutable std::mutex statusMutex_;
    std::array<std::string, 3> statusText_;
    std::array<bool, 3> statusPending_{};

    std::atomic<bool> countersDirty_{false};
    std::atomic<bool> arpDirty_{false};
    std::atomic<bool> arpReset_{false};
    std::atomic<bool> namesDirty_{false};
};

}  // namespace corvane::gui

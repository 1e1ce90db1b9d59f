#pragma once
// The debug trace window: at most one, modeless. The trace is written only while it is open: it
// opens the trace into a queue, which the capture, tool and parser threads append to without ever
// waiting for this window, and drains it in batches on a short timer. The text is bounded: the
// oldest lines go first.
#include <QDialog>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>

class QPlainTextEdit;
class QTimer;

namespace corvane {
class TraceQueue;
}

namespace corvane::gui {

class DebugWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDrainMilliseconds = 100;
    // The text keeps the latest kMaxLines lines; it may grow a quarter past them before the
    // oldest are cut in one go.
    static constexpr int kMaxLines = 10000;
    static constexpr int kMostLines = kMaxLines + kMaxLines / 4;
    // Text of one batch beyond this is not shown: only its latest part, after a line saying how
    // much was left out, so that a flood of trace text never holds up the GUI thread for long.
    static constexpr std::size_t kMaxBatchBytes = 16 * 1024;

    // Opens the window over owner, or returns the one that is open.
    static DebugWindow* showWindow(QWidget* owner);
    // The open window, or null.
    static DebugWindow* current();

    ~DebugWindow() override;

    // Takes what has been traced since the last drain into the text now.
    void drainNow();
    QString text() const;

private:
    explicit DebugWindow(QWidget* owner);

    std::shared_ptr<TraceQueue> queue_;
    QPlainTextEdit* view_;
    QTimer* timer_;
    std::string batch_;
    std::string shown_;
    std::uint64_t droppedSeen_ = 0;
};

}  // namespace corvane::gui

#pragma once
// The one small interface through which the core talks to whichever front end runs it: status-bar
// texts, message boxes, progress of long jobs, and notices that a store changed. The core may call
// it from any thread; each front end brings the call to its own thread as it needs.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace corvane {

enum class MessageIcon { None, Information, Warning, Error };

// Outcome of the dialog shown when a buffer-and-dump capture has ended.
enum class EndOfCaptureChoice { Cancel = 0, SaveToDisk = 1, View = 2 };
struct EndOfCaptureDecision {
    EndOfCaptureChoice choice = EndOfCaptureChoice::Cancel;
    std::string fileName;  // for SaveToDisk; empty means the file chooser was cancelled
};

// The progress window of one long job (text dumps, exports). Each job gets its own.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    virtual void start(std::int64_t totalBytes) = 0;
    virtual void progress(std::int64_t bytesDone) = 0;
    virtual void end() = 0;
};

// The record a worker receives: where to report, whether to go on, and the file it works on.
struct ProgressJob {
    ProgressSink* sink = nullptr;  // may be null: no progress is shown
    std::atomic<int> continueFlag{1};
    std::string fileName;
};

class FrontEnd {
public:
    virtual ~FrontEnd() = default;
    // Status bar part 0 (capture and file state), 1 (latest message) or 2 (packet-list figures).
    virtual void status(int part, std::string_view text) = 0;
    virtual void message(std::string_view caption, std::string_view text, MessageIcon icon) = 0;
    virtual void beep() {}
    // Rows [first, first + count) were appended to the packet list.
    virtual void rowsAdded(std::size_t first, std::size_t count) { (void)first; (void)count; }
    virtual void countersChanged(int slot) { (void)slot; }
    virtual void arpTableChanged(std::size_t row) { (void)row; }
    // Host names in the packet list's address columns changed (address resolution); a view shows
    // the list's texts again.
    virtual void addressNamesChanged() {}
    virtual EndOfCaptureDecision endOfCapture() { return {}; }
    // The progress window of a new job (caption text given), or null for none.
    virtual std::shared_ptr<ProgressSink> openProgress(std::string_view text) { (void)text; return nullptr; }
};

// A front end that drops everything; the default until a real one is installed.
class NullFrontEnd final : public FrontEnd {
public:
    void status(int, std::string_view) override {}
    void message(std::string_view, std::string_view, MessageIcon) override {}
};

}  // namespace corvane

#pragma once
// A trace sink for a reader on another thread (the debug trace window): writer threads (the
// parser, matching on the dispatching thread, the tool threads) append, and the reader drains the
// text in batches when it likes. Appending holds a short lock around a copy and never waits for the
// reader, so a writer is never held up by a reader that is busy, even one that is itself parsing
// rules. The pending text is bounded: past the limit the oldest lines go, since a reader that falls
// behind only ever shows the latest text.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace corvane {

inline constexpr std::size_t kTraceQueueLimit = 4u << 20;  // bytes waiting for the reader

class TraceQueue {
public:
    explicit TraceQueue(std::size_t limit = kTraceQueueLimit) : limit_(limit < 2 ? 2 : limit) {}

    void append(std::string_view text);
    // Replaces batch with everything appended since the last drain (batch's buffer is reused for
    // the next appends, so a reader that keeps its batch string allocates nothing in the long run).
    void drain(std::string& batch);
    // Bytes dropped at the limit since the queue was made.
    std::uint64_t droppedBytes() const;

private:
    mutable std::mutex mutex_;
    std::string pending_;
    std::size_t limit_;
    std::uint64_t dropped_ = 0;
};

// Opens the trace into the queue; setTraceSink({}) closes it again.
void openTraceQueue(std::shared_ptr<TraceQueue> queue);

// The trace as a plain-text view shows it: line breaks are "\r\n" (the rule dump's message line
// ends "\r\r\n"), so every carriage return is left out and each line ends with one "\n".
void appendTraceDisplayText(std::string_view raw, std::string& out);

}  // namespace corvane

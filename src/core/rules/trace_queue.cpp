#include "rules/trace_queue.h"

#include "rules/trace.h"

namespace corvane {

void TraceQueue::append(std::string_view text) {
    std::lock_guard lock(mutex_);
    if (text.size() > limit_) {
        dropped_ += pending_.size() + (text.size() - limit_);
        pending_.assign(text.substr(text.size() - limit_));
        return;
    }
    if (pending_.size() + text.size() > limit_) {
        // Cut down to half the limit at a line start, so the reader never sees half a line, and
        // so that cutting happens once per half limit of text rather than on every append.
        std::size_t cut = pending_.size() + text.size() - limit_ / 2;
        if (cut >= pending_.size()) {
            cut = pending_.size();
        } else {
            const std::size_t lineEnd = pending_.find('\n', cut - 1);  // cut >= 1 here
            cut = lineEnd == std::string::npos ? pending_.size() : lineEnd + 1;
        }
        pending_.erase(0, cut);
        dropped_ += cut;
    }
    pending_.append(text);
}

void TraceQueue::drain(std::string& batch) {
    batch.clear();
    std::lock_guard lock(mutex_);
    pending_.swap(batch);
}

std::uint64_t TraceQueue::droppedBytes() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

void openTraceQueue(std::shared_ptr<TraceQueue> queue) {
    setTraceSink([queue = std::move(queue)](std::string_view text) { queue->append(text); });
}

void appendTraceDisplayText(std::string_view raw, std::string& out) {
    out.reserve(out.size() + raw.size());
    for (char c : raw)
        if (c != '\r') out.push_back(c);
}

}  // namespace corvane

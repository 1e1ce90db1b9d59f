#include "rules/trace.h"

#include <atomic>
#include <mutex>

namespace corvane {
namespace {
std::atomic<bool> g_open{false};
std::mutex g_mutex;  // serialises sink calls and sink changes
TraceSink g_sink;
}  // namespace

bool traceOpen() { return g_open.load(std::memory_order_relaxed); }

void trace(std::string_view text) {
    if (!g_open.load(std::memory_order_relaxed)) return;
    std::lock_guard lock(g_mutex);
    if (g_sink) g_sink(text);
}

void setTraceSink(TraceSink sink) {
    std::lock_guard lock(g_mutex);
    g_sink = std::move(sink);
    g_open.store(static_cast<bool>(g_sink), std::memory_order_relaxed);
}

}  // namespace corvane

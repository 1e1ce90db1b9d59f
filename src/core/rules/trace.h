#pragma once
// The debug trace: a process-wide switch and sink. While no sink is open, trace() costs one relaxed
// atomic load and drops the text; callers that build an expensive text check traceOpen() first.
// Sink calls are made one at a time, on the writer's thread, under a lock that setTraceSink also
// takes, so once setTraceSink returns the old sink is no longer running. A sink must therefore
// never wait for another thread: a reader elsewhere takes the text through a TraceQueue.
#include <functional>
#include <string_view>

namespace corvane {

using TraceSink = std::function<void(std::string_view)>;

bool traceOpen();
void trace(std::string_view text);
// Opens the trace with the given sink, or closes it with an empty one.
void setTraceSink(TraceSink sink);

}  // namespace corvane

#pragma once
// The traceroute tool's worker: resolves the host, then probes it with the time-to-live 1, 2, 3
// ... up to the hop limit (31) and lists each hop, until an echo reply shows the destination is
// reached. The host name of every answering hop is looked up on a short-lived thread of its own
// and written into the hop's row; a name that arrives after the list was cleared for a new trace
// (or after the window has gone) is dropped.
#include <memory>
#include <string>

#include "tools/tool_rows.h"
#include "tools/tool_worker_state.h"

namespace corvane {

class TraceWorker {
public:
    struct Options {
        int maxHops = kTraceMaxHops;
    };

    TraceWorker(ToolView& view, ToolServices services);
    TraceWorker(ToolView& view, ToolServices services, Options options);
    // Aborts a trace that runs and detaches the view; the front end's threads still running end
    // without it, the worker's own are joined.
    ~TraceWorker();
    TraceWorker(const TraceWorker&) = delete;
    TraceWorker& operator=(const TraceWorker&) = delete;

    // Starts a trace to host (cut to 99 characters). False, doing nothing, while one runs.
    bool start(std::string host);
    // Clears the running flag: the hop under way completes, then the trace ends.
    void abort();
    // True while the worker thread runs (the window refuses to close meanwhile).
    bool running() const;
    // Blocks until the worker and all its reverse lookups have ended.
    void wait();

    const ResultList& results() const { return state_->results; }

private:
    std::shared_ptr<ToolWorkerState> state_;
    Options options_;
};

}  // namespace corvane

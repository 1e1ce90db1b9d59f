#pragma once
// The ping tool's worker: resolves the host, probes it a number of times with the time-to-live
// 32 and lists each try, then shows the average round-trip time of the echo replies. It runs on
// a thread of its own; Stop lets the try under way finish and ends the run.
#include <chrono>
#include <memory>
#include <string>

#include "tools/tool_worker_state.h"

namespace corvane {

class PingWorker {
public:
    struct Options {
        std::chrono::milliseconds interval{200};  // pause after every try
    };

    PingWorker(ToolView& view, ToolServices services);
    PingWorker(ToolView& view, ToolServices services, Options options);
    // Stops a ping that runs and detaches the view; a thread of the front end's ends on its own
    // without touching it, one of the worker's own is joined.
    ~PingWorker();
    PingWorker(const PingWorker&) = delete;
    PingWorker& operator=(const PingWorker&) = delete;

    // Starts a ping of host (cut to 99 characters) with the "Number of times:" text. False, doing
    // nothing, while a ping runs.
    bool start(std::string host, std::string numberOfTimes);
    // Clears the running flag: the try under way completes, then the worker ends.
    void stop();
    bool running() const;
    // Blocks until the worker has ended.
    void wait();

    const ResultList& results() const { return state_->results; }

private:
    std::shared_ptr<ToolWorkerState> state_;
    Options options_;
};

}  // namespace corvane

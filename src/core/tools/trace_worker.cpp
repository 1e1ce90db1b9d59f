#include "tools/trace_worker.h"

#include <thread>

#include "tools/ipv4_text.h"

namespace corvane {

namespace {

void startReverseLookup(const std::shared_ptr<ToolWorkerState>& state, RowRef row, Ipv4 address) {
    {
        std::lock_guard lock(state->mutex);
        ++state->pendingLookups;
    }
    ToolWorkerState::spawn(state, [state, row, address] {
        std::optional<std::string> name;
        if (state->services.reverse) name = state->services.reverse(address);
        std::string text = name && !name->empty() ? *name : std::string(kNoHostText);
        {
            std::lock_guard lock(state->mutex);
            if (state->results.setText(row, 3, std::move(text)) && state->view) state->view->textChanged(row.index, 3);
            --state->pendingLookups;
        }
        state->changed.notify_all();
    });
}

void runTrace(const std::shared_ptr<ToolWorkerState>& state, const std::string& host, TraceWorker::Options options) {
    ToolWorkerState& s = *state;
    s.tell([](ToolView& v) {
        v.caption("Abort");
        v.status(0, "Looking up host ...");
    });
    std::optional<Ipv4> target = parseDotted(host);
    if (!target && s.services.resolve) target = s.services.resolve(host);
    if (!target) {
        s.tell([](ToolView& v) {
            v.message(kToolCaption, "Hostname not found", MessageIcon::Error);
            v.caption("Trace Route to Host");
            v.status(0, "Host lookup failed");
        });
        return;
    }
    s.results.clear();
    s.tell([&](ToolView& v) {
        v.status(0, "Tracing route to " + host + " ...");
        v.listCleared();
    });

    int reachedAfter = 0;
    for (int ttl = 1; ttl <= options.maxHops && s.runningFlag; ++ttl) {
        ProbeRecord probe;
        probe.destination = *target;
        probe.timeToLive = ttl;
        s.services.probe(probe);
        if (probe.failure != ProbeFailure::None) {
            // A request that could not be sent has no answer to wait for, and neither would the
            // next hops': the trace ends here, saying why, without a row for that hop.
            const std::string why = probeFailureText(probe);
            s.tell([&](ToolView& v) {
                v.message(kToolCaption, why, MessageIcon::Error);
                v.status(0, traceStoppedText(ttl));
                v.caption("Trace Route to Host");
            });
            return;
        }
        const RowRef ref = s.results.add(traceRow(ttl, probe));
        s.tell([&](ToolView& v) { v.rowAdded(ref.index); });
        if (traceRowHasResponder(probe)) startReverseLookup(state, ref, probe.responder);
        if (answered(probe) && probe.answerType == kIcmpEchoReply) {
            reachedAfter = ttl;
            break;
        }
    }
    const std::string closing = reachedAfter ? traceReachedText(reachedAfter) : std::string(kTraceNotReached);
    s.tell([&](ToolView& v) {
        v.status(0, closing);
        v.caption("Trace Route to Host");
    });
}

}  // namespace

TraceWorker::TraceWorker(ToolView& view, ToolServices services) : TraceWorker(view, std::move(services), Options{}) {}

TraceWorker::TraceWorker(ToolView& view, ToolServices services, Options options)
    : state_(std::make_shared<ToolWorkerState>()), options_(options) {
    state_->services = std::move(services);
    state_->view = &view;
    if (options_.maxHops < 1) options_.maxHops = 1;
    if (options_.maxHops > kTraceMaxHops) options_.maxHops = kTraceMaxHops;
}

TraceWorker::~TraceWorker() {
    state_->detach();
    state_->joinOwnThreads();
}

bool TraceWorker::start(std::string host) {
    if (host.size() > kToolHostLongest) host.resize(kToolHostLongest);
    return ToolWorkerState::launch(state_, [state = state_, host = std::move(host), options = options_] {
        runTrace(state, host, options);
    });
}

void TraceWorker::abort() { state_->runningFlag = false; }

bool TraceWorker::running() const { return state_->isActive(); }

void TraceWorker::wait() { state_->waitIdle(); }

}  // namespace corvane

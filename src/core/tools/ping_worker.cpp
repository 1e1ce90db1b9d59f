/*
 * Runs a ping as one function on a worker thread: lookup, tries, then the average. Rows go into
 * the shared ResultList and each step is told to the view through tell(). The thread holds its own
 * shared_ptr to the state and copies of its arguments, so it does not rely on the PingWorker
 * object.
 */
#include "tools/ping_worker.h"


#include "tools/ipv4_text.h"
#include "tools/tool_rows.h"

namespace corvane {

namespace {

void runPing(ToolWorkerState& s, const std::string& host, const std::string& numberOfTimes,
             PingWorker::Options options) {
    s.tell([](ToolView& v) { v.caption("Stop"); });
    // Emptied before listCleared(), because the view reads this list when told.
    s.results.clear();
    s.tell([](ToolView& v) {
        v.listCleared();
        v.status(1, "");
        v.status(0, "Looking up host ...");
    });

    std::optional<Ipv4> target = parseDotted(host);
    if (!target && s.services.resolve) target = s.services.resolve(host);
    if (!target) {
        s.tell([](ToolView& v) {
            v.message(kToolCaption, "Hostname not found", MessageIcon::Error);
            v.caption("Ping");
            v.status(0, "Host lookup failed.");
        });
        // launch() still sends finished() and marks the worker idle after this early return.
        return;
    }
    s.tell([&](ToolView& v) { v.status(0, "Pinging " + host + " ..."); });

    const long long count = pingCountFromText(numberOfTimes);
    std::int64_t answeredTries = 0;
    std::int64_t sum = 0;
    bool failureTold = false;
    // A count of 0 skips straight to "Ping Complete.". The flag is tested only between tries, and
    // clearing it does not cut pause() short.
    for (long long tryNumber = 1; tryNumber <= count && s.runningFlag; ++tryNumber) {
        ProbeRecord probe;
        probe.destination = *target;
        probe.timeToLive = kPingTimeToLive;
        s.services.probe(probe);
        if (probe.failure != ProbeFailure::None && !failureTold) {
            failureTold = true;
            s.tell([&](ToolView& v) { v.message(kToolCaption, probeFailureText(probe), MessageIcon::Error); });
        }
        // answerType starts as 0, the same value as an echo reply, so without answered() a lost
        // try would add 9999999 to the sum. Error answers stay out of the average too.
        if (answered(probe) && probe.answerType == kIcmpEchoReply) {
            ++answeredTries;
            sum += probe.roundTrip;
        }
        // The row must be stored before rowAdded() passes its index on.
        const RowRef ref = s.results.add(pingRow(static_cast<int>(tryNumber), probe));
        s.tell([&](ToolView& v) { v.rowAdded(ref.index); });
        s.pause(options.interval);
    }
    if (answeredTries > 0) {
        const std::string average = pingAverageText(sum, answeredTries);
        s.tell([&](ToolView& v) { v.status(1, average); });
    }
    s.tell([](ToolView& v) {
        v.status(0, "Ping Complete.");
        v.caption("Ping");
    });
}

}  // namespace

PingWorker::PingWorker(ToolView& view, ToolServices services) : PingWorker(view, std::move(services), Options{}) {}

PingWorker::PingWorker(ToolView& view, ToolServices services, Options options)
    : state_(std::make_shared<ToolWorkerState>()), options_(options) {
    state_->services = std::move(services);
    state_->view = &view;
}

PingWorker::~PingWorker() {
    // Detaching comes first: it clears the running flag and wakes pause(), so the join does not
    // sit out the interval.
    state_->detach();
    state_->joinOwnThreads();
}

bool PingWorker::start(std::string host, std::string numberOfTimes) {
    if (host.size() > kToolHostLongest) host.resize(kToolHostLongest);
    return ToolWorkerState::launch(state_, [state = state_, host = std::move(host),
                                            numberOfTimes = std::move(numberOfTimes), options = options_] {
        runPing(*state, host, numberOfTimes, options);
    });
}

void PingWorker::stop() { state_->runningFlag = false; }

bool PingWorker::running() const { return state_->isActive(); }

void PingWorker::wait() { state_->waitIdle(); }

}  // namespace corvane

/*
 * Runs the ping and trace workers on their real threads, but with scripted probes and lookups in
 * place of the network. A test fills a ScriptedProbe, wraps it with services(), starts a worker
 * and waits for it, then compares the result rows with the events a RecordingView collected. Where
 * timing matters, a probe or a lookup is held at a known point, so that a stop, an abort or a
 * second start falls there every time. The probe and the view are used by reference from the
 * worker's side, so each test declares them before the worker and they are destroyed after it.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/ping_worker.h"
#include "tools/tool_rows.h"
#include "tools/tool_services.h"
#include "tools/trace_worker.h"

namespace corvane {
namespace {

// Records what a worker tells its window, in order.
class RecordingView : public ToolView {
public:
    void caption(std::string_view t) override { add("caption " + std::string(t)); }
    void status(int part, std::string_view t) override { add("status" + std::to_string(part) + " " + std::string(t)); }
    // The icon is not recorded, so these tests don't check it.
    void message(std::string_view c, std::string_view t, MessageIcon) override {
        add("message " + std::string(c) + ": " + std::string(t));
    }
    void listCleared() override { add("cleared"); }
    void rowAdded(std::size_t i) override { add("row " + std::to_string(i)); }
    void textChanged(std::size_t i, int col) override { add("text " + std::to_string(i) + " " + std::to_string(col)); }

    std::vector<std::string> events() {
        // The worker adds events from its own thread while a test may be reading, so a copy is
        // handed out under the lock.
        std::lock_guard lock(mutex_);
        return events_;
    }
    bool saw(const std::string& e) {
        // Searches a copy, so the lock is not held during the search and later events are not
        // seen.
        const auto all = events();
        return std::find(all.begin(), all.end(), e) != all.end();
    }

private:
    void add(std::string e) {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(e));
    }
    std::mutex mutex_;
    std::vector<std::string> events_;
};

// A probe that answers from a script, one outcome per call, and can hold a chosen call until
// released.
struct ScriptedProbe {
    std::mutex mutex;
    std::condition_variable cv;
    std::vector<ProbeRecord> outcomes;  // by call; past the end: no answer
    // Gets one entry per call, so its size is also the number of the next call.
    std::vector<std::int32_t> ttls;
    // No call has the number -1, so by default nothing is held.
    int holdCall = -1;  // call number (from 0) to hold
    bool holding = false;
    bool released = false;

    void operator()(ProbeRecord& r) {
        std::unique_lock lock(mutex);
        const std::size_t call = ttls.size();
        ttls.push_back(r.timeToLive);
        if (static_cast<int>(call) == holdCall) {
            // The flag is set before the wake-up and never reset, so waitHeld returns at once if
            // the call was already held when the test got there.
            holding = true;
            cv.notify_all();
            // Waiting gives up the mutex, which waitHeld and release both need. The released flag
            // stays set, so a release that comes before the wait is not lost.
            cv.wait(lock, [&] { return released; });
        }
        const Ipv4 destination = r.destination;
        const std::int32_t ttl = r.timeToLive;
        // The script replaces the whole record, so the destination and time to live set by the
        // worker are saved first and put back afterwards.
        r = call < outcomes.size() ? outcomes[call] : ProbeRecord{};
        r.destination = destination;
        r.timeToLive = ttl;
    }
    void waitHeld() {
        std::unique_lock lock(mutex);
        cv.wait(lock, [&] { return holding; });
    }
    void release() {
        std::lock_guard lock(mutex);
        released = true;
        cv.notify_all();
    }
};

ProbeRecord outcome(std::uint8_t type, std::int32_t rtt, Ipv4 responder) {
    ProbeRecord p;
    p.answerType = type;
    p.roundTrip = rtt;
    p.responder = responder;
    return p;
}

ToolServices services(ScriptedProbe& probe) {
    ToolServices s;
    s.probe = [&probe](ProbeRecord& r) { probe(r); };
    s.resolve = [](const std::string& name) -> std::optional<Ipv4> {
        if (name == "host.example") return 0x0A000202;
        return std::nullopt;
    };
    s.reverse = [](Ipv4 a) -> std::optional<std::string> {
        if (a == 0x0A000101) return std::string("router.example");
        return std::nullopt;
    };
    return s;
}

constexpr PingWorker::Options kQuickPing{std::chrono::milliseconds(0)};

TEST(PingWorker, AverageOfTheEchoRepliesAndEveryRow) {
    ScriptedProbe probe;
    // Two of the five tries are echo replies, 10 and 11 ms, so the average is 21 / 2 = 10.50. The
    // 4 ms of the expired try must not count, and neither must the tries without an answer.
    probe.outcomes = {ProbeRecord{}, outcome(0, 10, 0x0A000202), outcome(11, 4, 0x0A000101), ProbeRecord{},
                      outcome(0, 11, 0x0A000202)};
    RecordingView view;
    PingWorker worker(view, services(probe), kQuickPing);
    ASSERT_TRUE(worker.start("host.example", "5"));
    worker.wait();
    EXPECT_FALSE(worker.running());
    // The script is read without its mutex here, which is sound only because wait() has returned
    // and no probe is running. Each ping uses a time to live of 32.
    EXPECT_EQ(probe.ttls, std::vector<std::int32_t>(5, 32));
    const auto rows = worker.results().rows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[1].texts[2], "Host is alive");
    EXPECT_EQ(rows[2].texts[2], "Error: TTL Expired");
    EXPECT_EQ(rows[3].texts[2], "Error: No response from host");
    const auto events = view.events();
    // The list and the old average are cleared before the lookup starts, so a ping whose lookup
    // fails still empties the list.
    const std::vector<std::string> expectedStart = {"caption Stop", "cleared", "status1 ",
                                                    "status0 Looking up host ...", "status0 Pinging host.example ..."};
    ASSERT_GE(events.size(), expectedStart.size());
    EXPECT_TRUE(std::equal(expectedStart.begin(), expectedStart.end(), events.begin()));
    const std::vector<std::string> expectedEnd = {"status1 Average Roundtrip Time = 10.50 ms", "status0 Ping Complete.",
                                                  "caption Ping"};
    // Stepping back three events is valid because the ASSERT above proved there are at least five.
    EXPECT_TRUE(std::equal(expectedEnd.begin(), expectedEnd.end(), events.end() - 3));
}

TEST(PingWorker, NoTriesNoAnswersAndFailedLookup) {
    // "none" has no leading digits and so counts as 0. Both runs still pass through the start and
    // closing states, without a single probe.
    for (const char* count : {"0", "none"}) {
        ScriptedProbe probe;
        RecordingView view;
        PingWorker worker(view, services(probe), kQuickPing);
        worker.start("10.0.0.9", count);
        worker.wait();
        EXPECT_TRUE(probe.ttls.empty());
        const auto e = view.events();
        EXPECT_EQ(e[e.size() - 3], "status0 Pinging 10.0.0.9 ...");
        EXPECT_EQ(e[e.size() - 2], "status0 Ping Complete.");
    }
    {
        // Only failed tries: no average, still complete.
        ScriptedProbe probe;
        RecordingView view;
        PingWorker worker(view, services(probe), kQuickPing);
        worker.start("10.0.0.9", "2");
        worker.wait();
        // Failed tries get rows too. With no replies there is nothing to divide by, so the average
        // line is left out instead of showing 0.00.
        EXPECT_EQ(worker.results().size(), 2u);
        for (const auto& e : view.events()) EXPECT_FALSE(e.starts_with("status1 Average")) << e;
        EXPECT_TRUE(view.saw("status0 Ping Complete."));
    }
    {
        ScriptedProbe probe;
        RecordingView view;
        PingWorker worker(view, services(probe), kQuickPing);
        worker.start("no.such.host", "3");
        worker.wait();
        EXPECT_TRUE(probe.ttls.empty());
        const auto e = view.events();
        // After a failed lookup the button caption is restored before the final status, the
        // reverse of a completed ping, where the caption comes last.
        const std::vector<std::string> tail = {"message Corvane 2.0: Hostname not found", "caption Ping",
                                               "status0 Host lookup failed."};
        EXPECT_TRUE(std::equal(tail.begin(), tail.end(), e.end() - 3));
        EXPECT_FALSE(view.saw("status0 Ping Complete."));
    }
}

TEST(PingWorker, StopDuringTheThirdTryEndsAfterIt) {
    ScriptedProbe probe;
    probe.outcomes = std::vector<ProbeRecord>(10, outcome(0, 2, 0x0A000202));
    // Calls count from 0, so this holds the third try.
    probe.holdCall = 2;
    RecordingView view;
    PingWorker worker(view, services(probe), kQuickPing);
    worker.start("10.0.2.2", "10");
    probe.waitHeld();
    EXPECT_FALSE(worker.start("10.0.2.2", "10"));  // one run at a time
    // The stop must come before the release, or the worker could begin a fourth try. It must also
    // return without waiting for the run to end, since the release comes later on this same
    // thread.
    worker.stop();
    probe.release();
    worker.wait();
    // The try in progress is finished, not discarded: its row is added and its time counts, so the
    // average is 6 / 3 = 2.00.
    EXPECT_EQ(worker.results().size(), 3u);
    EXPECT_TRUE(view.saw("status1 Average Roundtrip Time = 2.00 ms"));
    EXPECT_TRUE(view.saw("status0 Ping Complete."));
}

TEST(PingWorker, RefusedSocketIsToldOnce) {
    ScriptedProbe probe;
    ProbeRecord refused;
    refused.failure = ProbeFailure::SocketRefused;
    probe.outcomes = {refused, refused};
    RecordingView view;
    PingWorker worker(view, services(probe), kQuickPing);
    worker.start("127.0.0.1", "2");
    worker.wait();
    int told = 0;
    // Adds 1 for each event that contains the text, so a message repeated for the second refused
    // try would give 2.
    for (const auto& e : view.events()) told += e.find("raw ICMP socket") != std::string::npos;
    EXPECT_EQ(told, 1);
    // The second try still gets its row. The refusal stops only the repeated message, not the run.
    EXPECT_EQ(worker.results().row(1).texts[2], "Error: No response from host");
}

TEST(ProbeFailureText, NamesTheSystemsReason) {
    const struct {
        ProbeFailure failure;
        int error;
        std::string text;
    } kCases[] = {
        {ProbeFailure::None, ENETUNREACH, ""},
        {ProbeFailure::SendFailed, ENETUNREACH, "The echo request could not be sent: Network is unreachable."},
        {ProbeFailure::SendFailed, EHOSTUNREACH, "The echo request could not be sent: No route to host."},
        {ProbeFailure::SendFailed, EPERM, "The echo request could not be sent: Operation not permitted."},
        {ProbeFailure::SendFailed, 0, "The echo request could not be sent."},
        {ProbeFailure::SocketFailed, EMFILE, "The ICMP socket could not be opened: Too many open files."},
        {ProbeFailure::SocketRefused, EACCES,
         "The system refused the raw ICMP socket (Permission denied): run as root or with CAP_NET_RAW, or allow "
         "ICMP datagram sockets for this group with net.ipv4.ping_group_range."},
    };
    // The failure kind chooses the sentence and the error number supplies the reason. With error 0
    // the reason is left out, and with None the text is empty even though an error number is set.
    for (const auto& c : kCases) EXPECT_EQ(probeFailureText(c.failure, c.error), c.text) << c.error;
}

TEST(TraceWorker, StopsAtTheFirstHopThatCannotBeSent) {
    ScriptedProbe probe;
    ProbeRecord unsent;
    unsent.failure = ProbeFailure::SendFailed;
    unsent.systemError = ENETUNREACH;
    // The extra unsent outcomes are there so that a trace that wrongly went on would show up as
    // more probes and more messages.
    probe.outcomes = {outcome(11, 1, 0x0A000101), unsent, unsent, unsent};
    RecordingView view;
    TraceWorker worker(view, services(probe));
    worker.start("host.example");
    worker.wait();
    // The second request was never sent: no row for it, no third request.
    EXPECT_EQ(probe.ttls, (std::vector<std::int32_t>{1, 2}));
    ASSERT_EQ(worker.results().rows().size(), 1u);
    int told = 0;
    for (const auto& e : view.events()) told += e.find("could not be sent: Network is unreachable.") != std::string::npos;
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(view.saw("status0 Trace stopped at hop 2: the request could not be sent"));
    // A trace that could not send has its own closing status, so the usual text for an unreached
    // destination must not appear as well.
    EXPECT_FALSE(view.saw(std::string("status0 ") + std::string(kTraceNotReached)));
    EXPECT_TRUE(view.saw("caption Trace Route to Host"));
}

TEST(TraceWorker, RoutersThenTheDestination) {
    ScriptedProbe probe;
    // One outcome for each kind of hop: a router with a name, silence, an unreachable reply and
    // the destination. The time to live grows by one per hop, and only the echo reply ends the
    // trace.
    probe.outcomes = {outcome(11, 1, 0x0A000101), ProbeRecord{}, outcome(3, 2, 0x0A000303), outcome(0, 3, 0x0A000202)};
    RecordingView view;
    TraceWorker worker(view, services(probe));
    worker.start("host.example");
    worker.wait();
    EXPECT_EQ(probe.ttls, (std::vector<std::int32_t>{1, 2, 3, 4}));
    const auto rows = worker.results().rows();
    ASSERT_EQ(rows.size(), 4u);
    // The name arrives after the row was added, through a later text change, so wait() has to
    // cover the name lookups as well as the probes.
    EXPECT_EQ(rows[0].texts, (std::array<std::string, 3>{"1 ms", "10.0.1.1", "router.example"}));
    EXPECT_EQ(rows[1].texts, (std::array<std::string, 3>{"*", "* no response *", " - - - "}));
    EXPECT_EQ(rows[2].texts, rows[1].texts);  // unreachable: no response, and the trace goes on
    EXPECT_EQ(rows[3].texts, (std::array<std::string, 3>{"3 ms", "10.0.2.2", " - - - "}));  // no name
    EXPECT_TRUE(view.saw("text 0 3"));
    EXPECT_TRUE(view.saw("status0 Tracing route to host.example ..."));
    // Host names may arrive in any order, also after the closing status.
    const auto events = view.events();
    const auto closing =
        std::find(events.begin(), events.end(), "status0 Trace complete: Destination reached after 4 hops");
    ASSERT_NE(closing, events.end());
    // Searches from the closing status onward instead of checking the last event, because a name
    // may still be reported after the caption.
    EXPECT_NE(std::find(closing, events.end(), "caption Trace Route to Host"), events.end());
}

TEST(TraceWorker, HopLimitAbortAndFailedLookup) {
    {
        ScriptedProbe probe;
        RecordingView view;
        TraceWorker worker(view, services(probe));
        worker.start("10.0.2.2");
        worker.wait();
        // With an empty script no hop answers, so the trace runs to its default limit of 31.
        EXPECT_EQ(worker.results().size(), 31u);
        EXPECT_EQ(probe.ttls.back(), 31);
        EXPECT_TRUE(view.saw("status0 Trace complete: Destination not reached."));
    }
    {
        ScriptedProbe probe;
        // Holds the fifth hop. As with the ping, the abort is given before the release, so that
        // hop still gets its row and no sixth is tried.
        probe.holdCall = 4;
        RecordingView view;
        TraceWorker worker(view, services(probe));
        worker.start("10.0.2.2");
        probe.waitHeld();
        EXPECT_TRUE(worker.running());
        worker.abort();
        probe.release();
        worker.wait();
        EXPECT_EQ(worker.results().size(), 5u);
        EXPECT_TRUE(view.saw("status0 Trace complete: Destination not reached."));
    }
    {
        ScriptedProbe probe;
        RecordingView view;
        // The option replaces the default hop limit with 3.
        TraceWorker worker(view, services(probe), TraceWorker::Options{3});
        worker.start("10.0.2.2");
        worker.wait();
        EXPECT_EQ(worker.results().size(), 3u);
    }
    {
        ScriptedProbe probe;
        RecordingView view;
        TraceWorker worker(view, services(probe));
        worker.start("no.such.host");
        worker.wait();
        EXPECT_TRUE(probe.ttls.empty());
        EXPECT_TRUE(view.saw("message Corvane 2.0: Hostname not found"));
        EXPECT_TRUE(view.saw("status0 Host lookup failed"));
        // A trace clears its list only after the lookup succeeds, so a mistyped name leaves the
        // earlier results on screen. The ping worker clears first.
        EXPECT_FALSE(view.saw("cleared"));
    }
}

TEST(TraceWorker, LateHostNameOfAClearedTraceIsDropped) {
    std::mutex m;
    std::condition_variable cv;
    bool firstLookupStarted = false;
    bool releaseLookup = false;
    ScriptedProbe probe;
    // Each trace reaches its destination on the first hop, so both have a single row at index 0.
    // The index alone cannot tell the late name from the current one.
    probe.outcomes = {outcome(0, 1, 0x0A000101), outcome(0, 1, 0x0A000202)};
    ToolServices s = services(probe);
    s.reverse = [&](Ipv4 a) -> std::optional<std::string> {
        if (a == 0x0A000101) {
            std::unique_lock lock(m);
            firstLookupStarted = true;
            cv.notify_all();
            // Keeps the first trace's name lookup pending until the second trace is over. This
            // wait gives up the mutex, so the test can see the started flag and later set the
            // release flag.
            cv.wait(lock, [&] { return releaseLookup; });
            return std::string("old.example");
        }
        return std::string("new.example");
    };
    RecordingView view;
    TraceWorker worker(view, s);
    worker.start("10.0.1.1");
    {
        std::unique_lock lock(m);
        // Without this wait, the second trace could clear the list before the first lookup had
        // begun, and no late name would be tested.
        cv.wait(lock, [&] { return firstLookupStarted; });
    }
    // The first trace has ended (its lookup still runs); a second trace clears the list.
    while (worker.running()) std::this_thread::yield();
    // running() turns false when the hops are done, even with a lookup pending. This start must
    // not wait for that lookup, since the test releases it only further down.
    worker.start("10.0.2.2");
    while (worker.running()) std::this_thread::yield();
    {
        std::lock_guard lock(m);
        releaseLookup = true;
        cv.notify_all();
    }
    // Waits for the released lookup too, so that "old.example" has had its chance to reach the
    // list before the row is checked.
    worker.wait();
    ASSERT_EQ(worker.results().size(), 1u);
    EXPECT_EQ(worker.results().row(0).texts[1], "10.0.2.2");
    EXPECT_EQ(worker.results().row(0).texts[2], "new.example");
}

}  // namespace
}  // namespace corvane

// The rules windows under load.
//
// 1. Rules Save during a flood (root, loopback): a capture on lo matches a UDP flood against 256
//    rules (128 of them tested on every flood frame) for SECONDS, once without and once with a
//    rules manager Save every 100 ms (the rows alternating between two versions). Reported: the
//    time of each Save (rows into the store, parse, swap, counters refill), and the frames the
//    kernel dropped in both runs.
// 2. Debug window during a flood: the desktop program's main window and the debug window, offscreen,
//    while the default rules match with the trace open: matching threads that test mixed traffic
//    as fast as they can (every run), and a live capture on lo with the filter on and a UDP flood
//    (root; it ends at the row cap). A rules Save on the GUI thread every 500 ms traces its parse
//    meanwhile. Reported: the longest gap between two ticks of a 1 ms timer on the GUI thread, that
//    is the longest the GUI thread was held up.
//
// Usage: bench_rules_windows [SECONDS [SENDERS]]   (5 seconds, 2 flooding threads by default)
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "app_state.h"
#include "capture/dispatcher.h"
#include "gui/debug_window.h"
#include "gui/gui_context.h"
#include "gui/gui_frontend.h"
#include "gui/main_window.h"
#include "gui/program_start.h"
#include "platform/capture_engine.h"
#include "rules/matcher.h"
#include "rules/rule_rows.h"
#include "rules/rules_manager_save.h"
#include "settings/settings_keys.h"
#include "settings/settings_store.h"
#include "traffic/mixed_traffic.h"

#include "gui_bench_main.h"
#include "udp_flood.h"

namespace {

using namespace corvane;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kFloodPort = 9757;
int g_senders = 2;

// Sends 64-byte datagrams to the port as fast as it can until stop is set; returns the count.
unsigned long long floodOnce(const std::atomic<bool>& stop) {
    const sockaddr_in to = bench::loopbackAddress(kFloodPort);
    // A bound socket that is never read: the datagrams are taken (and dropped once its buffer is
    // full), so the sends are not refused by port-unreachable answers.
    const int sink = ::socket(AF_INET, SOCK_DGRAM, 0);
    const int yes = 1;
    ::setsockopt(sink, SOL_SOCKET, SO_REUSEPORT, &yes, sizeof yes);
    ::bind(sink, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    unsigned long long sent = 0;
    {
        bench::LoopbackFlood out(kFloodPort, 64);
        while (!stop.load()) sent += out.sendBatch();
    }
    ::close(sink);
    return sent;
}

// g_senders threads flooding at once; the total sent.
unsigned long long flood(const std::atomic<bool>& stop) {
    std::atomic<unsigned long long> sent{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < g_senders; ++i) threads.emplace_back([&] { sent += floodOnce(stop); });
    for (auto& t : threads) t.join();
    return sent;
}

// 256 rules, of which the 63 UDP alerts and 65 UDP counters are tested on every flood frame; one
// counter counts the flood. version changes that counter's message.
RuleRows manyRules(int version) {
    RuleRows rows;
    auto add = [&rows](const std::string& text) { rows.push_back({text, true, false}); };
    for (int i = 0; i < 64; ++i) add("alert tcp any any -> any " + std::to_string(1000 + i) + " (msg:\"tcp " + std::to_string(i) + "\";)");
    for (int i = 0; i < 64; ++i) add("counter icmp any any -> any any (itype:" + std::to_string(i) + "; counter_id:" + std::to_string(i) + ";)");
    for (int i = 0; i < 63; ++i) add("alert udp any any -> any " + std::to_string(2000 + i) + " (content:\"GET\";)");
    for (int i = 0; i < 64; ++i)
        add("counter udp 10.0.0.0/8 any -> any " + std::to_string(3000 + i) + " (counter_id:" + std::to_string(64 + i) + ";)");
    add("counter udp any any -> any " + std::to_string(kFloodPort) + " (counter_id:200; msg:\"flood " +
        std::to_string(version) + "\";)");
    return rows;
}

struct SaveRun {
    unsigned long long sent = 0;
    CaptureStats stats;
    std::vector<double> saveMs;
    std::uint32_t counted = 0;
};

SaveRun captureWithSaves(int seconds, bool saves) {
    AppState state;
    SaveRun run;
    saveRulesManager(state, manyRules(0), true);
    CaptureEngine engine(state);
    if (!engine.begin("lo")) return run;
    std::this_thread::sleep_for(300ms);  // the adapter opens
    std::atomic<bool> stop{false};
    std::thread sender([&] { run.sent = flood(stop); });
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    int version = 0;
    while (Clock::now() < end) {
        std::this_thread::sleep_for(100ms);
        if (!saves) continue;
        const RuleRows rows = manyRules(++version);
        const auto t0 = Clock::now();
        saveRulesManager(state, rows, true);
        run.saveMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    stop = true;
    sender.join();
    std::this_thread::sleep_for(300ms);  // the ring drains
    run.stats = engine.stats();
    state.capture.stopFlag = 1;
    engine.join();
    run.counted = state.counters.slots[200].packets.load();
    return run;
}

void benchRulesSave(int seconds) {
    if (::geteuid() != 0) {
        std::printf("rules Save during a flood: skipped (needs root for a capture on lo)\n");
        return;
    }
    const SaveRun quiet = captureWithSaves(seconds, false);
    const SaveRun saving = captureWithSaves(seconds, true);
    std::vector<double> ms = saving.saveMs;
    std::sort(ms.begin(), ms.end());
    std::printf("rules Save with 256 rules during a UDP flood on lo (%d senders), %d s each run\n", g_senders, seconds);
    if (!ms.empty()) {
        std::printf("  Save (store, parse, swap, counters refill): %zu saves, median %.3f ms, max %.3f ms\n", ms.size(),
                    ms[ms.size() / 2], ms.back());
    }
    for (const auto& [name, r] : {std::pair<const char*, const SaveRun&>{"without Saves", quiet}, {"with Saves", saving}}) {
        std::printf("  %-14s sent %llu, kernel passed %llu, dropped %llu (%.2f%%), counted since the last Save %u\n", name,
                    r.sent, static_cast<unsigned long long>(r.stats.received),
                    static_cast<unsigned long long>(r.stats.dropped),
                    r.stats.received ? 100.0 * static_cast<double>(r.stats.dropped) / static_cast<double>(r.stats.received) : 0.0,
                    r.counted);
    }
}

// The desktop program as it starts, with its main window on lo.
struct Program {
    QTemporaryDir home;
    AppState state;
    SettingsStore settings;
    gui::GuiFrontEnd frontEnd{state};
    CaptureEngine engine{state};
    gui::GuiContext ctx{state, settings, home.filePath("Corvane.ini").toStdString(), engine, frontEnd, nullptr, {}, {}, {}, {}};
    std::unique_ptr<gui::MainWindow> window;

    Program() {
        qputenv("CORVANE_HOME", home.path().toUtf8());
        writeText(settings, kKeyAdapter, "lo");
        window = gui::startMainWindow(ctx, home.path().toStdString(), std::nullopt);
        window->show();
    }
    ~Program() {
        state.capture.stopFlag = 1;
        window->waitForCaptureEnd();
        engine.join();
    }
};

// Runs the GUI for the given time and returns the longest gap between two ticks of a 1 ms timer.
double longestGuiGap(int milliseconds, const std::function<void()>& everyHalfSecond) {
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed(), longest = 0, lastSave = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
        if (now - lastSave > 500'000'000) {
            lastSave = now;
            everyHalfSecond();
        }
    });
    tick.start(1);
    while (clock.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return static_cast<double>(longest) / 1e6;
}

void benchDebugWindow(int seconds) {
    Program program;
    AppState& state = program.state;
    gui::DebugWindow* debug = gui::DebugWindow::showWindow(program.window.get());
    const RuleRows defaults = [] {
        RuleTextStore store;
        installDefaultRules(store);
        return ruleRowsFromStore(store);
    }();
    std::vector<double> saveMs;
    auto save = [&] {
        const auto t0 = Clock::now();
        saveRulesManager(state, defaults, true);
        saveMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    };
    save();

    // Matching threads: the default rules on mixed traffic, the trace open, no rows.
    std::atomic<bool> stop{false};
    std::atomic<unsigned long long> matched{0};
    std::vector<std::thread> matchers;
    for (int t = 0; t < 2; ++t) {
        matchers.emplace_back([&, t] {
            MixedTraffic traffic(static_cast<std::uint64_t>(t + 1));
            std::vector<std::uint8_t> frame;
            while (!stop.load(std::memory_order_relaxed)) {
                MatchDecision decision;
                traffic.next(frame);
                if (frame.size() < 42) continue;
                const FrameKind kind = frameKind(frame);
                const RuleSetView rules(state.ruleSet);
                decideFrame(*rules, {traffic.time, frame, kind.frameType, kind.payloadOffset}, decision);
                matched.fetch_add(1, std::memory_order_relaxed);
            }
        });
    }
    const double synthetic = longestGuiGap(seconds * 1000, save);
    stop = true;
    for (auto& m : matchers) m.join();
    debug->drainNow();
    std::printf("debug window open, default rules matched with the trace open\n");
    std::printf("  2 matching threads, %llu frames in %d s: longest GUI thread gap %.1f ms, rules Save %.2f ms at most\n",
                matched.load(), seconds, synthetic, *std::max_element(saveMs.begin(), saveMs.end()));

    if (::geteuid() != 0) {
        std::printf("  live capture on lo: skipped (needs root)\n");
        return;
    }
    // A live capture with the filter on: the alert rules list every flood frame up to the row cap.
    saveMs.clear();
    std::atomic<bool> floodStop{false};
    unsigned long long sent = 0;
    if (!program.window->startCapture()) {
        std::printf("  live capture on lo: could not start\n");
        return;
    }
    std::thread sender([&] { sent = flood(floodStop); });
    const double live = longestGuiGap(seconds * 1000, save);
    floodStop = true;
    sender.join();
    program.window->stopCapture();
    std::printf("  live capture on lo with a UDP flood (%llu sent, %zu rows listed): longest GUI thread gap %.1f ms\n", sent,
                state.packets.size(), live);
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    if (argc > 2) g_senders = std::max(1, std::atoi(argv[2]));
    bench::offscreenUnlessSet();
    QApplication app(argc, argv);
    benchRulesSave(seconds);
    benchDebugWindow(seconds);
    return 0;
}

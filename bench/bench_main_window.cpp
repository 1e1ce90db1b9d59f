// The main window under load, offscreen, as the desktop program runs it:
//  - LoopbackFlood (root): a UDP flood on the loopback adapter fills the list to the row cap;
//    max_gap_ms is the largest gap of a 10 ms timer on the GUI thread (must stay under 50), and
//    latency_*_ms the time from a row's insertion to the first repaint of the list that shows it
//    (must stay under 150).
//  - MillionRowFile: a 1,000,000-frame session file named on the command line is imported and
//    shown, then the list is scrolled from top to bottom a page at a time; model_bytes_per_row is
//    what the list models add to the core's packet list (must be at most 16), scroll_page_max_ms
//    the slowest page.
//  - Rows5000PerSecond: rows inserted at 5,000 a second while the list follows them;
//    gui_cpu_percent is the GUI thread's CPU time over the wall time (must stay under 10).
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app_state.h"
#include "capture/dispatcher.h"
#include "files/session_file.h"
#include "gui/gui_context.h"
#include "gui/gui_frontend.h"
#include "gui/main_window.h"
#include "gui/models/packet_list_model.h"
#include "gui/program_start.h"
#include "platform/capture_engine.h"
#include "settings/settings_store.h"
#include "traffic/mixed_traffic.h"

#include "gui_bench_main.h"

namespace {

using namespace corvane;
using namespace corvane::gui;
using Clock = std::chrono::steady_clock;

// Runs the GUI's event loop (sleeping while there is nothing to do, as the program does) until the
// condition holds.
void runUntil(const std::function<bool()>& condition) {
    QEventLoop loop;
    QTimer check;
    check.setInterval(20);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (condition()) loop.quit();
    });
    check.start();
    if (!condition()) loop.exec();
}

double msSince(Clock::time_point t0, Clock::time_point t1) { return std::chrono::duration<double, std::milli>(t1 - t0).count(); }

// A front end that also notes when each row was inserted (on the inserting thread).
class TimedFrontEnd : public GuiFrontEnd {
public:
    explicit TimedFrontEnd(AppState& state) : GuiFrontEnd(state), inserted_(new std::atomic<std::int64_t>[kSlots]) {}
    void rowsAdded(std::size_t first, std::size_t count) override {
        const std::int64_t now = Clock::now().time_since_epoch().count();
        for (std::size_t i = first; i < first + count && i < kSlots; ++i) inserted_[i].store(now, std::memory_order_relaxed);
    }
    Clock::time_point insertedAt(std::size_t row) const {
        return Clock::time_point(Clock::duration(inserted_[row].load(std::memory_order_relaxed)));
    }
    static constexpr std::size_t kSlots = 1 << 17;

private:
    std::unique_ptr<std::atomic<std::int64_t>[]> inserted_;
};

struct Program {
    QTemporaryDir home;
    AppState state;
    SettingsStore settings;
    TimedFrontEnd frontEnd{state};
    CaptureEngine engine{state};
    GuiContext ctx{state, settings, home.filePath("Corvane.ini").toStdString(), engine, frontEnd};
    std::unique_ptr<MainWindow> window;

    explicit Program(std::optional<std::string> file = std::nullopt, bool build = true) {
        qputenv("CORVANE_HOME", home.path().toUtf8());
        writeText(settings, kKeyAdapter, "lo");
        if (build) open(file);
    }
    void open(const std::optional<std::string>& file) {
        window = startMainWindow(ctx, home.path().toStdString(), file);
        window->resize(900, 600);
        window->show();
        QCoreApplication::processEvents();
    }
    ~Program() {
        state.capture.stopFlag = 1;
        if (window) window->waitForCaptureEnd();
        engine.join();
    }
};

// The largest gap between ticks of a 10 ms timer on the GUI thread.
class GapMeter {
public:
    GapMeter() {
        timer_.setInterval(10);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const auto now = Clock::now();
            if (started_) maxGap_ = std::max(maxGap_, msSince(last_, now));
            last_ = now;
            started_ = true;
        });
        timer_.start();
    }
    double maxGap() const { return maxGap_; }

private:
    QTimer timer_;
    Clock::time_point last_;
    bool started_ = false;
    double maxGap_ = 0;
};

// Notes, at every repaint of the list, the rows the list shows by then.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(MainWindow& w) : window_(w) { w.packetView()->viewport()->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            const std::size_t shown = window_.packetModel()->shownRows();
            if (shown > painted_) {
                paints.push_back({Clock::now(), painted_, shown});
                painted_ = shown;
            }
        }
        return false;
    }
    struct Paint {
        Clock::time_point at;
        std::size_t from, to;
    };
    std::vector<Paint> paints;

private:
    MainWindow& window_;
    std::size_t painted_ = 0;
};

void BM_LoopbackFlood(benchmark::State& st) {
    if (::geteuid() != 0) {
        st.SkipWithError("capturing needs root");
        return;
    }
    double worstGap = 0, worstLatency = 0, p99 = 0;
    std::size_t rows = 0;
    for (auto _ : st) {
        Program program;
        GapMeter gaps;
        PaintWatch watch(*program.window);
        std::atomic<bool> stop{false};
        program.window->startCapture();
        runUntil([&] { return program.state.capture.runningFlag.load() == 1; });
        std::thread flood([&] {
            const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_port = htons(9);
            to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            char payload[64] = {};
            while (!stop.load(std::memory_order_relaxed))
                ::sendto(fd, payload, sizeof payload, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
            ::close(fd);
        });
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        runUntil([&] { return !program.engine.running() || Clock::now() >= deadline; });
        stop = true;
        flood.join();
        // The last rows reach the screen on the next tick.
        const auto settle = Clock::now() + std::chrono::milliseconds(300);
        runUntil([&] { return Clock::now() >= settle; });
        rows = program.window->packetModel()->shownRows();
        std::vector<double> latencies;
        for (const PaintWatch::Paint& p : watch.paints)
            for (std::size_t r = p.from; r < p.to && r < TimedFrontEnd::kSlots; r += 97)
                latencies.push_back(msSince(program.frontEnd.insertedAt(r), p.at));
        std::sort(latencies.begin(), latencies.end());
        if (!latencies.empty()) {
            worstLatency = std::max(worstLatency, latencies.back());
            p99 = std::max(p99, latencies[latencies.size() * 99 / 100]);
        }
        worstGap = std::max(worstGap, gaps.maxGap());
    }
    st.counters["rows"] = static_cast<double>(rows);
    st.counters["max_gap_ms"] = worstGap;
    st.counters["latency_max_ms"] = worstLatency;
    st.counters["latency_p99_ms"] = p99;
}
BENCHMARK(BM_LoopbackFlood)->Unit(benchmark::kMillisecond)->Iterations(3);

long anonymousKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("RssAnon:", 0) == 0) return std::stol(line.substr(8));
    return 0;
}

void BM_MillionRowFile(benchmark::State& st) {
    constexpr std::uint64_t kRows = 1000000;
    QTemporaryDir dir;
    const std::string file = dir.filePath("million.crv").toStdString();
    {
        std::FILE* f = std::fopen(file.c_str(), "wb");
        writeMixedSession(f, kRows);
        std::fclose(f);
    }
    double openMs = 0, scrollMs = 0, pageMax = 0, bytesPerRow = 0;
    for (auto _ : st) {
        // Bytes the models add: the same list with and without the window's models over it.
        {
            Program bare(std::nullopt, false);
            importSession(bare.state, file);
            const long before = anonymousKb();
            bare.open(std::nullopt);
            bare.frontEnd.tick();
            QCoreApplication::processEvents();
            const long after = anonymousKb();
            bytesPerRow = static_cast<double>(after - before) * 1024.0 / static_cast<double>(bare.state.packets.size());
        }

        const auto t0 = Clock::now();
        Program program(file);
        MainWindow& w = *program.window;
        runUntil([&] { return !w.jobsRunning() && w.packetModel()->shownRows() == program.state.packets.size(); });
        program.frontEnd.tick();
        QCoreApplication::processEvents();
        openMs = msSince(t0, Clock::now());

        QScrollBar* bar = w.packetView()->verticalScrollBar();
        bar->setValue(0);
        QCoreApplication::processEvents();
        const auto s0 = Clock::now();
        // Top to bottom in 2,000 even steps (a page is 24 rows; all 41,000 pages would take minutes of
        // painting the same kind of page), each step painted before the next.
        int pages = 0;
        const int steps = 2000;
        for (int i = 1; i <= steps; ++i) {
            const auto p0 = Clock::now();
            bar->setValue(static_cast<int>(static_cast<long long>(bar->maximum()) * i / steps));
            w.packetView()->viewport()->repaint();
            pageMax = std::max(pageMax, msSince(p0, Clock::now()));
            ++pages;
        }
        scrollMs = msSince(s0, Clock::now());
        st.counters["pages"] = pages;
        st.counters["rows"] = static_cast<double>(w.packetModel()->shownRows());
    }
    st.counters["open_ms"] = openMs;
    st.counters["scroll_ms"] = scrollMs;
    st.counters["scroll_page_max_ms"] = pageMax;
    st.counters["model_bytes_per_row"] = bytesPerRow;
}
BENCHMARK(BM_MillionRowFile)->Unit(benchmark::kMillisecond)->Iterations(1);

double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

void BM_Rows5000PerSecond(benchmark::State& st) {
    constexpr int kRate = 5000;
    constexpr int kSeconds = 10;
    double cpuPercent = 0;
    for (auto _ : st) {
        Program program;
        std::atomic<bool> done{false};
        std::thread feeder([&] {
            MixedTraffic traffic;
            std::vector<std::uint8_t> frame;
            const auto start = Clock::now();
            for (int i = 0; i < kRate * kSeconds; ++i) {
                std::this_thread::sleep_until(start + std::chrono::microseconds(1000000LL * i / kRate));
                traffic.next(frame);
                dispatchFrame(program.state, traffic.time, frame, false);
            }
            done = true;
        });
        const double cpu0 = threadCpuSeconds();
        const auto t0 = Clock::now();
        runUntil([&] { return done.load(); });
        const double wall = msSince(t0, Clock::now()) / 1000.0;
        cpuPercent = (threadCpuSeconds() - cpu0) / wall * 100.0;
        feeder.join();
        st.counters["rows"] = static_cast<double>(program.window->packetModel()->shownRows());
    }
    st.counters["gui_cpu_percent"] = cpuPercent;
}
BENCHMARK(BM_Rows5000PerSecond)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return corvane::bench::runBenchmarksWithApplication(argc, argv); }

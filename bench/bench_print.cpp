// Printing a packet list of 65001 rows (the most a capture adds) to a PDF file on its print
// thread, while the GUI thread serves its events: the time to the last page, and the longest the
// GUI thread went without serving its 1 ms timer.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <vector>

#include "app_state.h"
#include "capture/dispatcher.h"
#include "gui/print_jobs.h"
#include "traffic/mixed_traffic.h"

#include "gui_bench_main.h"

namespace {

using namespace corvane;

struct ListFixture {
    AppState state;
    ListFixture() {
        MixedTraffic traffic(5);
        std::vector<std::vector<std::uint8_t>> frames(4096);
        for (auto& f : frames) traffic.next(f);
        for (std::size_t i = 0; i < 65001; ++i)
            dispatchFrame(state, PacketTime{2026, 1, 4, 1, 0, 0, 1, 2}, frames[i & 4095], false);
    }
};

void BM_TextPrintToPdf(benchmark::State& st) {
    static ListFixture list;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
    gui::setPrinterChooser([&](QWidget*, bool) { return gui::pdfPrinter(pdf); });
    // The rows are read on the GUI thread, as the program reads them from its list.
    const gui::GuiRowReader reader = [&](std::size_t first, std::size_t count, std::vector<PrintRow>& out) {
        for (std::size_t r = first; r < first + count && r < list.state.packets.size(); ++r) {
            PrintRow& row = out.emplace_back();
            for (int c = 0; c < kPrintedColumns; ++c) row[c] = list.state.packets.text(r, c);
        }
    };
    double worstStallMs = 0;
    int pages = 0;
    for (auto _ : st) {
        QElapsedTimer clock, sinceTick;
        qint64 worst = 0;
        QTimer tick;
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            worst = std::max(worst, sinceTick.nsecsElapsed());
            sinceTick.restart();
        });
        clock.start();
        auto job = gui::startTextPrint(nullptr, false, list.state.packets.size(), reader);
        if (!job) {
            st.SkipWithError("the print did not start");
            break;
        }
        sinceTick.start();
        tick.start();
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (job->finished) loop.quit();
        });
        poll.start(5);
        loop.exec();
        st.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        tick.stop();
        gui::waitForPrintJobs(false);
        // The tick is due every millisecond; anything beyond that is time the GUI thread was busy.
        worstStallMs = std::max(worstStallMs, static_cast<double>(worst) / 1e6 - 1.0);
        pages = job->result.pagesPrinted;
    }
    gui::setPrinterChooser({});
    st.counters["pages"] = pages;
    st.counters["gui_stall_max_ms"] = worstStallMs;
    st.SetItemsProcessed(st.iterations() * 65001);
}
BENCHMARK(BM_TextPrintToPdf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");  // offscreen even when the environment names a platform
    return corvane::bench::runBenchmarksWithApplication(argc, argv);
}

// The main window's packet list over a million rows: a click on a heading sorts the view, the
// filter box filters it, and live rows are taken into a sorted view, each timed until the list has
// been painted again; with the bytes the view's index holds per row.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <chrono>
#include <memory>

#include "app_state.h"
#include "capture/dispatcher.h"
#include "gui/gui_context.h"
#include "gui/gui_frontend.h"
#include "gui/main_window.h"
#include "gui/models/packet_list_model.h"
#include "gui/packet_list_area.h"
#include "gui/program_start.h"
#include "gui/widgets/display_filter_box.h"
#include "gui_bench_main.h"
#include "platform/capture_engine.h"
#include "settings/settings_keys.h"
#include "settings/settings_store.h"
#include "traffic/mixed_traffic.h"

namespace {

using namespace corvane;
using namespace corvane::gui;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kRows = 1'000'000;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

struct Program {
    QTemporaryDir home;
    AppState state;
    SettingsStore settings;
    GuiFrontEnd frontEnd{state};
    CaptureEngine engine{state};
    GuiContext ctx{state, settings, home.filePath("Corvane.ini").toStdString(), engine, frontEnd};
    std::unique_ptr<MainWindow> window;
    MixedTraffic traffic{3};

    Program() {
        qputenv("CORVANE_HOME", home.path().toUtf8());
        writeText(settings, kKeyAdapter, "lo");
        add(kRows);
        window = startMainWindow(ctx, home.path().toStdString(), std::nullopt);
        window->resize(900, 600);
        window->show();
        window->pumpPublishedRows();
        paint();
    }
    ~Program() { engine.join(); }
    void add(std::size_t n) {
        std::vector<std::uint8_t> frame;
        for (std::size_t i = 0; i < n; ++i) {
            traffic.next(frame);
            dispatchFrame(state, traffic.time, frame, false);
        }
    }
    void paint() {
        QCoreApplication::processEvents();
        window->packetView()->viewport()->repaint();
    }
};

Program& program() {
    static Program p;
    return p;
}

void BM_SortByHeading(benchmark::State& st) {
    Program& p = program();
    PacketListModel* model = p.window->packetModel();
    for (auto _ : st) {
        const auto t0 = Clock::now();
        model->sort(static_cast<int>(st.range(0)), st.range(1) ? Qt::DescendingOrder : Qt::AscendingOrder);
        p.paint();
        st.SetIterationTime(msSince(t0) / 1000.0);
    }
    st.counters["rows"] = static_cast<double>(model->rowCount());
    st.counters["index_bytes_per_row"] = static_cast<double>(model->view().bytesHeld()) / static_cast<double>(model->shownRows());
    model->sort(-1);
}
BENCHMARK(BM_SortByHeading)
    ->ArgsProduct({{ColSize, ColSource, ColInfo, ColTimestamp}, {0, 1}})
    ->ArgNames({"column", "descending"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

void BM_FilterBox(benchmark::State& st) {
    static const char* const kExpressions[] = {"tcp any any <> any 80", "udp", "arp 192.168.0.0/16 any -> any any"};
    Program& p = program();
    DisplayFilterBox* box = p.window->packetArea()->filterBox();
    for (auto _ : st) {
        box->edit()->setText(QString::fromLatin1(kExpressions[st.range(0)]));
        const auto t0 = Clock::now();
        box->applyNow();
        p.paint();
        st.SetIterationTime(msSince(t0) / 1000.0);
        box->clear();
    }
    st.SetLabel(kExpressions[st.range(0)]);
}
BENCHMARK(BM_FilterBox)->DenseRange(0, 2)->ArgNames({"expression"})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// One refresh tick's batch of live rows taken into a million-row view sorted by Size.
void BM_LiveRowsWhileSorted(benchmark::State& st) {
    Program& p = program();
    PacketListModel* model = p.window->packetModel();
    model->sort(ColSize, Qt::AscendingOrder);
    p.window->packetView()->selectRow(10);
    for (auto _ : st) {
        p.add(static_cast<std::size_t>(st.range(0)));
        const auto t0 = Clock::now();
        p.window->pumpPublishedRows();
        p.paint();
        st.SetIterationTime(msSince(t0) / 1000.0);
    }
    st.counters["index_bytes_per_row"] = static_cast<double>(model->view().bytesHeld()) / static_cast<double>(model->shownRows());
    model->sort(-1);
}
BENCHMARK(BM_LiveRowsWhileSorted)->Arg(500)->Arg(5000)->ArgNames({"batch"})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) { return corvane::bench::runBenchmarksWithApplication(argc, argv); }

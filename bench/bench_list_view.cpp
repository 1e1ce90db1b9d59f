// The list view over a million rows of mixed traffic: a sort by each column kind, the display
// filter as a rule header and as plain words, a live batch taken into a sorted view, and Find.
// Figures to meet: a sort of 1,000,000 rows under 1 s with an index of at most 4 bytes a row,
// a filter of 1,000,000 rows under 0.5 s (see the "bytes_per_row" counters and the times).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app_state.h"
#include "capture/dispatcher.h"
#include "capture/display_filter.h"
#include "capture/packet_list.h"
#include "capture/packet_list_view.h"
#include "capture/row_find.h"
#include "traffic/mixed_traffic.h"

namespace {

using namespace corvane;

constexpr std::size_t kRows = 1'000'000;

// One list of a million rows for every benchmark, made as an import makes it.
AppState& millionRows() {
    static std::unique_ptr<AppState> state = [] {
        auto s = std::make_unique<AppState>();
        MixedTraffic traffic(11);
        std::vector<std::uint8_t> frame;
        while (s->packets.size() < kRows) {
            traffic.next(frame);
            dispatchFrame(*s, traffic.time, frame, false);
        }
        return s;
    }();
    return *state;
}

void BM_SortMillionRows(benchmark::State& st) {
    const PacketList& list = millionRows().packets;
    const RowOrder order{static_cast<int>(st.range(0)), st.range(1) != 0};
    PacketListView view;
    for (auto _ : st) {
        view.setOrder(order);
        view.rebuild(list, list.size());
        benchmark::DoNotOptimize(view.rowAt(0));
    }
    st.counters["rows"] = static_cast<double>(view.size());
    st.counters["bytes_per_row"] = static_cast<double>(view.bytesHeld()) / static_cast<double>(list.size());
}
BENCHMARK(BM_SortMillionRows)
    ->ArgsProduct({{ColSize, ColSource, ColDestination, ColType, ColInfo, ColTimestamp}, {0, 1}})
    ->ArgNames({"column", "descending"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_FilterMillionRows(benchmark::State& st) {
    static const char* const kExpressions[] = {"tcp any any <> any 80", "udp 10.0.0.0/8 any -> any 53", "port: 80",
                                               "arp 192.168.0.0/16 any -> any any", "tcp any any -> any any 80"};
    AppState& state = millionRows();
    const DisplayFilterParse parsed = parseDisplayFilter(kExpressions[st.range(0)]);
    if (!parsed.filter) {
        st.SkipWithError(parsed.error.c_str());
        return;
    }
    PacketListView view;
    for (auto _ : st) {
        view.setFilter(parsed.filter);
        view.rebuild(state.packets, state.packets.size());
        benchmark::DoNotOptimize(view.size());
    }
    st.SetLabel(kExpressions[st.range(0)]);
    st.counters["shown"] = static_cast<double>(view.size());
    st.counters["bytes_per_row"] = static_cast<double>(view.bytesHeld()) / static_cast<double>(state.packets.size());
}
BENCHMARK(BM_FilterMillionRows)->DenseRange(0, 4)->ArgNames({"expression"})->Unit(benchmark::kMillisecond)->Iterations(3);

// A filtered and sorted view at once, as a user narrows a sorted list.
void BM_FilterAndSortMillionRows(benchmark::State& st) {
    const PacketList& list = millionRows().packets;
    const DisplayFilterParse parsed = parseDisplayFilter("tcp");
    PacketListView view;
    for (auto _ : st) {
        view.setFilter(parsed.filter);
        view.setOrder(RowOrder{ColInfo, false});
        view.rebuild(list, list.size());
        benchmark::DoNotOptimize(view.rowAt(0));
    }
    st.counters["shown"] = static_cast<double>(view.size());
}
BENCHMARK(BM_FilterAndSortMillionRows)->Unit(benchmark::kMillisecond)->Iterations(3);

// Live rows taken into a view sorted over the rest: a tick's batch of new rows merged in place.
void BM_ExtendSortedView(benchmark::State& st) {
    const PacketList& list = millionRows().packets;
    const std::size_t batch = static_cast<std::size_t>(st.range(0));
    PacketListView view;
    view.setOrder(RowOrder{ColSize, false});
    for (auto _ : st) {
        st.PauseTiming();
        view.rebuild(list, list.size() - batch);
        st.ResumeTiming();
        benchmark::DoNotOptimize(view.extend(list, list.size()));
    }
    st.counters["bytes_per_row"] = static_cast<double>(view.bytesHeld()) / static_cast<double>(list.size());
}
BENCHMARK(BM_ExtendSortedView)->Arg(500)->Arg(50'000)->ArgNames({"batch"})->Unit(benchmark::kMillisecond)->Iterations(5);

// Find over the whole view: a word no row holds walks every row once.
void BM_FindMissingWord(benchmark::State& st) {
    const PacketList& list = millionRows().packets;
    PacketListView view;
    view.rebuild(list, list.size());
    for (auto _ : st) benchmark::DoNotOptimize(findShownRow(list, view, 0, "no such text"));
}
BENCHMARK(BM_FindMissingWord)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

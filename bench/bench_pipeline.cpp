// The capture pipeline's hot paths over mixed traffic: the classifier alone, dispatch with row
// insertion (filter off), and session import from memory.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "app_state.h"
#include "capture/dispatcher.h"
#include "capture/frame_summary.h"
#include "files/session_file.h"
#include "platform/huge_page_blocks.h"
#include "traffic/mixed_traffic.h"
#include "util/byte_reader.h"

namespace {

using namespace corvane;

std::vector<std::vector<std::uint8_t>> mixedFrames(std::size_t n) {
    MixedTraffic traffic(3);
    std::vector<std::vector<std::uint8_t>> frames(n);
    for (auto& f : frames) traffic.next(f);
    return frames;
}

void BM_Classifier(benchmark::State& st) {
    const auto frames = mixedFrames(4096);
    PortTable ports;
    setDefaultPortTable(ports);
    std::size_t i = 0;
    for (auto _ : st) {
        const auto& f = frames[i++ & 4095];
        const FrameKind kind = frameKind(f);
        PacketSummary s = PacketSummary::initial();
        summariseFrame(kind.frameType, f, kind.payloadOffset, ports, s);
        benchmark::DoNotOptimize(s);
    }
    st.SetItemsProcessed(st.iterations());
}
BENCHMARK(BM_Classifier);

void BM_DispatchWithRowInsertion(benchmark::State& st) {
    const auto frames = mixedFrames(4096);
    PacketList::setBlockAllocator(hugePageBlockAllocator());
    auto state = std::make_unique<AppState>();
    setDefaultPortTable(state->ports);
    std::size_t i = 0;
    const PacketTime t{2026, 12, 4, 31, 12, 0, 0, 0};
    for (auto _ : st) {
        dispatchFrame(*state, t, frames[i++ & 4095], false);
        if ((i & 0xFFFFF) == 0) {  // keep memory bounded on long runs
            st.PauseTiming();
            state->packets.clear();
            st.ResumeTiming();
        }
    }
    st.SetItemsProcessed(st.iterations());
}
BENCHMARK(BM_DispatchWithRowInsertion);

void BM_SessionImport(benchmark::State& st) {
    const auto frames = mixedFrames(100000);
    std::vector<std::uint8_t> file;
    for (const auto& f : frames) {
        const std::size_t at = file.size();
        file.resize(at + 20 + f.size());
        putLe32(file.data() + at + 16, static_cast<std::uint32_t>(f.size()));
        std::memcpy(file.data() + at + 20, f.data(), f.size());
    }
    PacketList::setBlockAllocator(hugePageBlockAllocator());
    for (auto _ : st) {
        st.PauseTiming();
        auto state = std::make_unique<AppState>();
        setDefaultPortTable(state->ports);
        st.ResumeTiming();
        importSessionBytes(*state, file);
        benchmark::DoNotOptimize(state->packets.size());
        st.PauseTiming();
        state.reset();
        st.ResumeTiming();
    }
    st.SetItemsProcessed(st.iterations() * static_cast<std::int64_t>(frames.size()));
    st.SetBytesProcessed(st.iterations() * static_cast<std::int64_t>(file.size()));
}
BENCHMARK(BM_SessionImport)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

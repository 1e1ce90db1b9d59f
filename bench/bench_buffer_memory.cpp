// Memory of a buffer-and-dump capture: 2.5 M frames of 60 bytes through the arrival path into the
// buffered chain, as a flood of small frames fills it. Reports the process's resident growth per
// frame beyond the frame's own bytes, and the chain's own reservation per frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app_state.h"
#include "capture/arrival.h"

namespace {

using namespace corvane;

constexpr std::size_t kFrames = 2'500'000;
constexpr std::size_t kFrameSize = 60;

long long residentBytes() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::atoll(line.c_str() + 6) * 1024;
    }
    return 0;
}

void BM_BufferAndDumpMemoryPerFrame(benchmark::State& st) {
    std::vector<std::uint8_t> frame(kFrameSize, 0x5a);
    double resident = 0, reserved = 0;
    for (auto _ : st) {
        st.PauseTiming();
        auto state = std::make_unique<AppState>();
        state->capture.bufferAndDump = 1;
        state->capture.resetForStart();
        const long long before = residentBytes();
        st.ResumeTiming();
        for (std::size_t i = 0; i < kFrames; ++i) {
            frame[0] = static_cast<std::uint8_t>(i);
            frameArrived(*state, 0, frame);
        }
        st.PauseTiming();
        resident += (static_cast<double>(residentBytes() - before) - kFrames * kFrameSize) / kFrames;
        reserved += static_cast<double>(state->capture.chain.bytesReserved()) / kFrames - kFrameSize;
        if (state->capture.chain.count() != kFrames) st.SkipWithError("frames were not buffered");
        state.reset();
        st.ResumeTiming();
    }
    const double n = static_cast<double>(st.iterations());
    st.counters["resident_B_per_frame"] = resident / n;
    st.counters["chain_B_per_frame"] = reserved / n;
    st.SetItemsProcessed(static_cast<std::int64_t>(st.iterations() * kFrames));
}
// One iteration: memory freed by an earlier one stays with the allocator and would hide the next.
BENCHMARK(BM_BufferAndDumpMemoryPerFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

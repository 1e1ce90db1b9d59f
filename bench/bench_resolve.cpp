// Address resolution of a full packet list: 65,001 rows whose Source and Destination cells hold
// 500 distinct addresses (400 with a name, 100 without), against a name service of the bench that
// sleeps like a real resolver. Every address must be looked up once; "overhead_s" is the job's own
// time, the wall time less the lookups' sleeps. Also the cost the overlay adds to reading all
// texts of the list, as the list view, exports and printing do.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "app_state.h"
#include "capture/address_resolution.h"
#include "tools/ipv4_text.h"

namespace {

using namespace corvane;

constexpr std::size_t kRows = 65001;
constexpr std::uint32_t kDistinct = 500;
constexpr std::uint32_t kNamed = 400;

std::string addressText(std::uint32_t i) { return dottedText(0x0A000000u + (i / 250) * 256 + i % 250 + 1); }

void fill(AppState& state) {
    const std::uint8_t frame[60] = {};
    for (std::size_t i = 0; i < kRows; ++i) {
        const std::string src = addressText(static_cast<std::uint32_t>(i % kDistinct));
        const std::string dst = addressText(static_cast<std::uint32_t>((i * 7 + 3) % kDistinct));
        state.packets.append({}, frame, {"09:00:00.000", src, dst, "60 B", "TCP", "1025 > 80", ""});
    }
}

void BM_ResolvePacketList(benchmark::State& bench) {
    const auto delay = std::chrono::microseconds(bench.range(0));
    AppState state;
    fill(state);
    std::atomic<std::size_t> lookups{0};
    ResolveHooks hooks;
    hooks.reverse = [&](std::uint32_t address) -> std::optional<std::string> {
        ++lookups;
        if (delay.count()) std::this_thread::sleep_for(delay);
        if ((address & 0xFF) > kNamed / 2) return std::nullopt;  // about 100 of the 500 have no name
        return "host-" + std::to_string(address & 0xFFFF) + ".bench.example";
    };
    double overhead = 0, slept = 0;
    for (auto _ : bench) {
        bench.PauseTiming();
        state.packets.names().clear();
        lookups = 0;
        bench.ResumeTiming();
        ProgressJob job;
        const auto start = std::chrono::steady_clock::now();
        const ResolveOutcome outcome = resolveAddresses(state, job, hooks);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (lookups.load() != kDistinct || outcome.rowsDone != kRows) bench.SkipWithError("not every address once");
        // The lookups' own time: their sleeps (a real resolver's answer time).
        const double sleeps = std::chrono::duration<double>(delay).count() * static_cast<double>(lookups.load());
        overhead += wall - sleeps;
        slept += sleeps;
    }
    bench.counters["lookups"] = static_cast<double>(lookups.load());
    bench.counters["names"] = static_cast<double>(state.packets.names().size());
    bench.counters["overhead_s"] = overhead / static_cast<double>(bench.iterations());
    bench.counters["lookup_time_s"] = slept / static_cast<double>(bench.iterations());
}
BENCHMARK(BM_ResolvePacketList)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reading every shown text of the list, before and after resolution.
void BM_ReadAllTexts(benchmark::State& bench) {
    AppState state;
    fill(state);
    if (bench.range(0)) {
        ProgressJob job;
        ResolveHooks hooks;
        hooks.reverse = [](std::uint32_t address) { return "host-" + std::to_string(address & 0xFFFF) + ".example"; };
        resolveAddresses(state, job, hooks);
    }
    for (auto _ : bench) {
        std::size_t total = 0;
        for (std::size_t i = 0; i < kRows; ++i) {
            for (std::string_view t : state.packets.texts(i)) total += t.size();
        }
        benchmark::DoNotOptimize(total);
    }
    bench.SetItemsProcessed(bench.iterations() * static_cast<std::int64_t>(kRows));
}
BENCHMARK(BM_ReadAllTexts)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// File paths over mixed traffic: log frame in each format (written to a scratch directory, every
// frame pushed to the file), export of a packet list, the packet-list text dump, and pcap writing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <vector>

#include "app_state.h"
#include "capture/dispatcher.h"
#include "files/log_file.h"
#include "files/session_export.h"
#include "files/text_dump.h"
#include "platform/pcap_file.h"
#include "traffic/mixed_traffic.h"

namespace {

using namespace corvane;
namespace fs = std::filesystem;

std::vector<std::vector<std::uint8_t>> mixedFrames(std::size_t n) {
    MixedTraffic traffic(5);
    std::vector<std::vector<std::uint8_t>> frames(n);
    for (auto& f : frames) traffic.next(f);
    return frames;
}

struct Scratch {
    fs::path path;
    Scratch() {
        std::random_device rd;
        path = fs::temp_directory_path() / ("files-bench-" + std::to_string(rd()));
        fs::create_directories(path);
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

void BM_LogFrame(benchmark::State& st) {
    const auto frames = mixedFrames(4096);
    Scratch dir;
    AppState state;
    state.clock = [] { return PacketTime{2026, 1, 4, 1, 0, 0, 0, 0}; };
    setLoggingOptions(state.log, {2048, dir.path.string(), static_cast<LogFormat>(st.range(0))});
    std::size_t i = 0, bytes = 0;
    for (auto _ : st) {
        const auto& f = frames[i++ & 4095];
        logFrame(state, PacketTime{2026, 1, 4, 1, 0, 0, 1, 2}, f, "");
        bytes += f.size();
    }
    closeLog(state);
    st.SetItemsProcessed(st.iterations());
    st.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_LogFrame)->Arg(0)->Arg(1)->Arg(2)->ArgNames({"format"});

// A list of 65001 rows, the most a capture adds.
struct ListFixture {
    AppState state;
    ListFixture() {
        const auto frames = mixedFrames(4096);
        for (std::size_t i = 0; i < 65001; ++i) dispatchFrame(state, PacketTime{2026, 1, 4, 1, 0, 0, 1, 2}, frames[i & 4095], false);
    }
    std::int64_t bytes() {
        std::int64_t n = 0;
        for (std::size_t i = 0; i < state.packets.size(); ++i) n += state.packets.record(i).length;
        return n;
    }
};

void BM_ExportSession(benchmark::State& st) {
    static ListFixture list;
    Scratch dir;
    const std::string path = (dir.path / "out.crv").string();
    for (auto _ : st) exportSession(list.state, path);
    st.SetItemsProcessed(st.iterations() * 65001);
    st.SetBytesProcessed(st.iterations() * list.bytes());
}
BENCHMARK(BM_ExportSession)->Unit(benchmark::kMillisecond);

void BM_DumpPacketList(benchmark::State& st) {
    static ListFixture list;
    Scratch dir;
    ProgressJob job;
    job.fileName = (dir.path / "dump.txt").string();
    for (auto _ : st) dumpPacketList(list.state, job);
    st.SetItemsProcessed(st.iterations() * 65001);
    st.SetBytesProcessed(st.iterations() * list.bytes());
}
BENCHMARK(BM_DumpPacketList)->Unit(benchmark::kMillisecond);

void BM_PcapWrite(benchmark::State& st) {
    static ListFixture list;
    Scratch dir;
    const std::string path = (dir.path / "out.pcap").string();
    for (auto _ : st) {
        PcapWriter w;
        w.open(path);
        for (std::size_t i = 0; i < list.state.packets.size(); ++i) {
            const PacketRecord r = list.state.packets.record(i);
            w.write(r.time, r.frame());
        }
        w.close();
    }
    st.SetItemsProcessed(st.iterations() * 65001);
    st.SetBytesProcessed(st.iterations() * list.bytes());
}
BENCHMARK(BM_PcapWrite)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

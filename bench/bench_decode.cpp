// The three views of one frame over mixed traffic: the packet page, the XML record and the hex
// dump (of every mixed frame, and of a 60-byte frame). The output string is reused, as the
// decoder window and the log writer do; allocs_per_frame counts heap allocations inside the
// timed loop and should read 0.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "decode/hex_dump.h"
#include "decode/packet_page.h"
#include "decode/port_table.h"
#include "decode/xml_record.h"
#include "traffic/mixed_traffic.h"

namespace {
std::atomic<std::size_t> gAllocations{0};
}

// Counting replacements of the global allocation functions (malloc and free underneath).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace corvane;

struct Mixed {
    std::vector<std::vector<std::uint8_t>> frames;
    std::vector<PacketTime> times;
    std::size_t bytes = 0;
};

const Mixed& mixed() {
    static const Mixed m = [] {
        Mixed r;
        MixedTraffic traffic(3);
        r.frames.resize(4096);
        for (auto& f : r.frames) {
            traffic.next(f);
            r.times.push_back(traffic.time);
            r.bytes += f.size();
        }
        return r;
    }();
    return m;
}

const PortTable& defaultPorts() {
    static const PortTable* ports = [] {
        auto* p = new PortTable;
        setDefaultPortTable(*p);
        return p;
    }();
    return *ports;
}

template <typename Produce>
void runMixed(benchmark::State& st, Produce produce) {
    const Mixed& m = mixed();
    std::string out;
    out.reserve(32000);  // what every caller provides
    std::size_t i = 0, chars = 0;
    const std::size_t before = gAllocations.load();
    for (auto _ : st) {
        const std::size_t k = i++ & 4095;
        out.clear();
        produce(out, m.times[k], m.frames[k]);
        chars += out.size();
        benchmark::DoNotOptimize(out.data());
    }
    const double frames = static_cast<double>(st.iterations());
    st.SetItemsProcessed(st.iterations());
    st.counters["chars_per_frame"] = static_cast<double>(chars) / frames;
    st.counters["allocs_per_frame"] = static_cast<double>(gAllocations.load() - before) / frames;
}

void BM_PacketPage(benchmark::State& st) {
    const PortTable& ports = defaultPorts();
    runMixed(st, [&](std::string& out, const PacketTime& t, const std::vector<std::uint8_t>& f) {
        appendPacketPage(out, t, f, ports);
    });
}
BENCHMARK(BM_PacketPage);

void BM_XmlRecord(benchmark::State& st) {
    runMixed(st, [](std::string& out, const PacketTime& t, const std::vector<std::uint8_t>& f) {
        appendXmlRecord(out, t, f);
    });
}
BENCHMARK(BM_XmlRecord);

void BM_HexDumpMixed(benchmark::State& st) {
    runMixed(st,
             [](std::string& out, const PacketTime&, const std::vector<std::uint8_t>& f) { appendHexDump(out, f); });
}
BENCHMARK(BM_HexDumpMixed);

void BM_HexDump60(benchmark::State& st) {
    // 60-byte frames cut from the mixed traffic (shorter ones padded with zeros, as on the wire).
    std::vector<std::vector<std::uint8_t>> frames;
    for (const auto& f : mixed().frames) {
        auto g = f;
        g.resize(60, 0);
        frames.push_back(std::move(g));
    }
    std::string out;
    out.reserve(32000);
    std::size_t i = 0;
    const std::size_t before = gAllocations.load();
    for (auto _ : st) {
        out.clear();
        appendHexDump(out, frames[i++ & 4095]);
        benchmark::DoNotOptimize(out.data());
    }
    st.SetItemsProcessed(st.iterations());
    st.counters["allocs_per_frame"] =
        static_cast<double>(gAllocations.load() - before) / static_cast<double>(st.iterations());
}
BENCHMARK(BM_HexDump60);

// The dump header and the dump of a frame, as text dumps and hex-dump logs write them.
void BM_DumpHeaderAndHexDump60(benchmark::State& st) {
    std::vector<std::uint8_t> frame(mixed().frames[0]);
    frame.resize(60, 0);
    std::string out;
    out.reserve(32000);
    std::uint32_t n = 0;
    for (auto _ : st) {
        out.clear();
        appendDumpHeader(out, ++n);
        appendHexDump(out, frame);
        benchmark::DoNotOptimize(out.data());
    }
    st.SetItemsProcessed(st.iterations());
}
BENCHMARK(BM_DumpHeaderAndHexDump60);

}  // namespace

BENCHMARK_MAIN();

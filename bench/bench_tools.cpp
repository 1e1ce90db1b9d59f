// Answer matching on the probe's receive path (every ICMP message the host gets passes it while a
// probe waits) and the copy-list text of a full traceroute list.
#include <benchmark/benchmark.h>

#include <vector>

#include "tools/echo_answer.h"
#include "tools/echo_request.h"
#include "tools/result_list.h"

namespace {

using namespace corvane;

std::vector<std::uint8_t> timeExceededQuoting(const EchoRequest& request) {
    std::vector<std::uint8_t> d = {0x45, 0, 0, 56, 0,    0, 0, 0,  64, 1, 0, 0, 10, 0, 1, 1, 10, 0, 0, 1, 11, 0, 0, 0,
                                   0,    0, 0, 0,  0x45, 0, 0, 45, 0,  0, 0, 0, 1,  1, 0, 0, 10, 0, 0, 1, 10, 0, 2, 2};
    for (std::size_t i = 0; i < 8; ++i) d.push_back(request[i]);
    return d;
}

void BM_MatchTimeExceeded(benchmark::State& state) {
    const EchoRequest ours = buildEchoRequest(0x1234, 9, 0);
    const EchoMatch match = echoMatchFor(ours, 0x0A000202);
    const auto datagram = timeExceededQuoting(ours);
    if (!matchRawAnswer(datagram, match)) state.SkipWithError("the datagram does not match");
    for (auto _ : state) benchmark::DoNotOptimize(matchRawAnswer(datagram, match));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MatchTimeExceeded);

void BM_RejectForeignReply(benchmark::State& state) {
    const EchoMatch match = echoMatchFor(buildEchoRequest(0x1234, 9, 0), 0x7F000001);
    std::vector<std::uint8_t> reply = {0x45, 0, 0,   65, 0, 0, 0, 0, 64, 1, 0,    0,    127, 0,
                                       0,    1, 127, 0,  0, 1, 0, 0, 0,  0, 0x21, 0x43, 9,   0};
    for (auto _ : state) benchmark::DoNotOptimize(matchRawAnswer(reply, match));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RejectForeignReply);

void BM_CopyListText(benchmark::State& state) {
    std::vector<ResultRow> rows;
    for (int i = 1; i <= 31; ++i)
        rows.push_back(
            {RowImage::Good, i, {"12 ms", "192.168.100.200", "router-" + std::to_string(i) + ".example.net"}});
    for (auto _ : state) benchmark::DoNotOptimize(copyListText(rows));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CopyListText);

}  // namespace

BENCHMARK_MAIN();

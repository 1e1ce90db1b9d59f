// Rule matching over mixed traffic: the matching step alone (tests, counts and ARP table; no row
// insertion and no logging) with the default rules and with mixed sets of n rules, and the whole
// match with row insertion for comparison.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app_state.h"
#include "capture/dispatcher.h"
#include "capture/rule_effects.h"
#include "proto/decoded_frame.h"
#include "rules/arp_table.h"
#include "rules/counter_table.h"
#include "rules/rule_parser.h"
#include "traffic/mixed_traffic.h"

namespace {

using namespace corvane;

constexpr std::size_t kFrames = 4096;

struct Frames {
    std::vector<std::vector<std::uint8_t>> bytes;
    std::vector<DispatchedFrame> dispatched;
};

Frames mixedFrames() {
    Frames f;
    MixedTraffic traffic(5);
    f.bytes.resize(kFrames);
    for (auto& b : f.bytes) traffic.next(b);
    const PacketTime t{2026, 12, 4, 31, 12, 0, 0, 0};
    for (const auto& b : f.bytes) {
        if (b.size() < kMinListedFrame) continue;
        const FrameKind kind = frameKind(b);
        f.dispatched.push_back(DispatchedFrame{t, b, kind.frameType, kind.payloadOffset});
    }
    return f;
}

// n rules of four kinds in turn (address, port, TCP flag, content), spread over the three actions
// and the three IP protocols. Content rules test every frame of their protocol.
void mixedRules(RuleTextStore& store, std::size_t n) {
    static const char* kActions[] = {"alert", "log", "counter"};
    static const char* kProtocols[] = {"tcp", "udp", "icmp"};
    clearRuleTexts(store);
    for (std::size_t i = 0; i < n; ++i) {
        const std::string action = kActions[(i / 4) % 3];
        const std::string protocol = kProtocols[(i / 12) % 3];
        const std::string id = std::to_string(i);
        const std::string slot = action == "counter" ? " counter_id:" + std::to_string(i % 256) + ";" : "";
        std::string text;
        switch (i % 4) {
            case 0:
                text = action + " " + protocol + " 10." + std::to_string(i % 250) + ".0.0/16 any <> any any (msg:\"net " + id + "\";" + slot + ")";
                break;
            case 1:
                text = action + " " + protocol + " any any -> any " + std::to_string(2000 + i) + ":" + std::to_string(2010 + i) + " (msg:\"port " + id + "\";" + slot + ")";
                break;
            case 2:
                text = action + " tcp any any -> any any (flags:SF; ttl:" + std::to_string(i % 200) + "; msg:\"flags " + id + "\";" + slot + ")";
                break;
            default:
                text = action + " " + protocol + " any any -> any any (content:\"X-Probe-" + id + "\"; msg:\"content " + id + "\";" + slot + ")";
                break;
        }
        setRuleText(store, i, text, true);
    }
}

std::unique_ptr<AppState> stateWith(std::int64_t rules) {
    auto state = std::make_unique<AppState>();
    setDefaultPortTable(state->ports);
    if (rules < 0) installDefaultRules(state->ruleTexts);
    else mixedRules(state->ruleTexts, static_cast<std::size_t>(rules));
    rebuildRules(*state);
    refillCounterList(*state);
    return state;
}

// What matchFrame does for one frame, without the row insertion and the log record.
void matchingStep(AppState& state, const DispatchedFrame& frame) {
    const RuleSetView rules(state.ruleSet);
    const DecodedFrame decoded = decodeFrame(frame.bytes, frame.frameType, frame.payloadOffset);
    MatchDecision d;
    decideFrame(*rules, decoded, d);
    benchmark::DoNotOptimize(d.alert);
    benchmark::DoNotOptimize(d.log);
    const auto length = static_cast<std::uint32_t>(frame.bytes.size());
    for (std::uint16_t i = 0; i < d.countedSlots; ++i) {
        countFrame(state.counters, d.counted[i], length);
        state.frontEnd->countersChanged(d.counted[i]);
    }
    if (d.arpSender) {
        const ArpHeader arp = decoded.arp();
        if (arp.hasSender())
            recordArpSender(state, arpAddressText(arp.senderAddress()), arpHardwareText(arp.senderHardware()));
    }
}

// Arg: -1 for the default rules, otherwise the number of mixed rules.
void BM_MatchingStep(benchmark::State& st) {
    const Frames frames = mixedFrames();
    auto state = stateWith(st.range(0));
    const std::size_t n = frames.dispatched.size();
    std::size_t i = 0;
    for (auto _ : st) {
        matchingStep(*state, frames.dispatched[i]);
        if (++i == n) i = 0;
    }
    st.SetItemsProcessed(st.iterations());
    st.counters["rules"] = static_cast<double>(RuleSetView(state->ruleSet)->size());
}
BENCHMARK(BM_MatchingStep)->Arg(-1)->Arg(0)->Arg(1)->Arg(8)->Arg(16)->Arg(64)->Arg(128)->Arg(256);

// The whole match, row insertion included, with the default rules (every IP and ARP frame listed).
void BM_MatchFrameWithRows(benchmark::State& st) {
    const Frames frames = mixedFrames();
    auto state = stateWith(-1);
    const std::size_t n = frames.dispatched.size();
    std::size_t i = 0, done = 0;
    for (auto _ : st) {
        matchFrame(*state, frames.dispatched[i]);
        if (++i == n) i = 0;
        if ((++done & 0xFFFFF) == 0) {  // keep memory bounded on long runs
            st.PauseTiming();
            state->packets.clear();
            st.ResumeTiming();
        }
    }
    st.SetItemsProcessed(st.iterations());
}
BENCHMARK(BM_MatchFrameWithRows);

}  // namespace

BENCHMARK_MAIN();

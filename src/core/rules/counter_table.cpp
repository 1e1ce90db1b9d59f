#include "rules/counter_table.h"

#include <charconv>
#include <cstring>

#include "app_state.h"
#include "rules/rule_set.h"
#include "settings/formatters.h"

namespace corvane {

namespace {
constexpr auto relaxed = std::memory_order_relaxed;

std::string decimal(std::uint32_t v) {
    char text[12];
    return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}
}  // namespace

void refillCounters(CounterTable& table, const RuleSet& rules) {
    for (CounterSlot& s : table.slots) {
        std::memset(s.label, 0, sizeof s.label);
        s.named = false;
        s.packets.store(0, relaxed);
        s.bytes.store(0, relaxed);
        s.notedPackets.store(0, relaxed);
        s.notedBytes.store(0, relaxed);
        s.rated.store(false, relaxed);
        s.packetRate.store(0, relaxed);
        s.byteRate.store(0, relaxed);
    }
    for (RuleProtocol p : {RuleProtocol::Tcp, RuleProtocol::Udp, RuleProtocol::Icmp, RuleProtocol::Arp}) {
        for (const Rule& rule : rules.list(RuleAction::Counter, p)) {
            if (!rule.hasCounterId) continue;
            CounterSlot& s = table.slots[rule.counterId];
            s.named = true;
            if (!rule.hasMsg) continue;
            const std::size_t n = rule.msg.size() < kCounterLabelMax ? rule.msg.size() : kCounterLabelMax;
            std::memset(s.label, 0, sizeof s.label);
            std::memcpy(s.label, rule.msg.data(), n);
        }
    }
}

void countFrame(CounterTable& table, std::uint8_t slot, std::uint32_t length) {
    CounterSlot& s = table.slots[slot];
    s.packets.fetch_add(1, relaxed);
    s.bytes.fetch_add(length, relaxed);
}

void tickCounterRates(CounterTable& table) {
    for (CounterSlot& s : table.slots) {
        const std::uint32_t packets = s.packets.load(relaxed);
        if (packets == 0) continue;
        const std::uint32_t bytes = s.bytes.load(relaxed);
        s.packetRate.store(packets - s.notedPackets.load(relaxed), relaxed);
        s.byteRate.store(bytes - s.notedBytes.load(relaxed), relaxed);
        s.notedPackets.store(packets, relaxed);
        s.notedBytes.store(bytes, relaxed);
        s.rated.store(true, relaxed);
    }
}

std::string counterCellText(const CounterTable& table, int slot, int column) {
    if (slot < 0 || slot >= kCounterSlots) return {};
    const CounterSlot& s = table.slots[static_cast<std::size_t>(slot)];
    const std::uint32_t packets = s.packets.load(relaxed);
    switch (column) {
        case 0: return decimal(static_cast<std::uint32_t>(slot));
        case 1: return s.named ? std::string(s.label) : "-";
        case 2: return packets ? decimal(packets) : "-";
        case 3: return packets ? formatSize(s.bytes.load(relaxed)) : "-";
        case 4: return s.rated.load(relaxed) ? decimal(s.packetRate.load(relaxed)) + " / min" : "-";
        case 5: return s.rated.load(relaxed) ? formatSize(s.byteRate.load(relaxed)) + " / min" : "-";
        default: return {};
    }
}

void refillCounterList(AppState& state) {
    const RuleSetView rules(state.ruleSet);
    refillCounters(state.counters, *rules);
    state.frontEnd->countersChanged(-1);
}

void counterRateTick(AppState& state) {
    tickCounterRates(state.counters);
    state.frontEnd->countersChanged(-1);
}

}  // namespace corvane

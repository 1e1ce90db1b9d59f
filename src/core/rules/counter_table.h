#pragma once
// The 256 counter slots behind the counters list. Counting runs on the dispatching thread; the
// refill and the rate tick run on the user-interface thread. Counts are single atomic words
// without a lock: a tick may see a slot between its two additions, and a refill during counting
// may lose the counts made meanwhile.
#include <array>
#include <atomic>
#include <cstdint>
#include <string>

namespace corvane {

struct AppState;
struct RuleSet;

inline constexpr int kCounterSlots = 256;
inline constexpr std::size_t kCounterLabelMax = 31;
inline constexpr int kCounterColumns = 6;  // ID, Message, Count, Data, Count Rate, Data Rate

struct CounterSlot {
    char label[kCounterLabelMax + 1] = {};
    bool named = false;  // a counter rule names this slot (its label may still be empty)
    std::atomic<std::uint32_t> packets{0};
    std::atomic<std::uint32_t> bytes{0};
    std::atomic<std::uint32_t> notedPackets{0};
    std::atomic<std::uint32_t> notedBytes{0};
    // Last rate tick that found the slot counted: the counts of that minute.
    std::atomic<bool> rated{false};
    std::atomic<std::uint32_t> packetRate{0};
    std::atomic<std::uint32_t> byteRate{0};
};

struct CounterTable {
    std::array<CounterSlot, kCounterSlots> slots;
};

// Zeroes every slot and takes the labels from the counter rules (lists tcp, udp, icmp, arp, each
// in order; the last rule naming a slot gives its label, cut to 31 characters).
void refillCounters(CounterTable& table, const RuleSet& rules);
// Counts one frame of the given length in a slot.
void countFrame(CounterTable& table, std::uint8_t slot, std::uint32_t length);
// The once-a-minute tick: for every counted slot, the counts since the previous tick become its
// rates and the current counts are noted.
void tickCounterRates(CounterTable& table);

// The text of one cell of the counters list: "-" where nothing is known yet; sizes through the
// size formatter.
std::string counterCellText(const CounterTable& table, int slot, int column);

// With notices to the front end (countersChanged(-1) stands for every row).
void refillCounterList(AppState& state);
void counterRateTick(AppState& state);

}  // namespace corvane

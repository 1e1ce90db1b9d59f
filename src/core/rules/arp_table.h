#pragma once
// The ARP table: one row per pair of sender IPv4 address and hardware address seen in ARP frames
// with the filter on, in order of first appearance, with the number of frames seen from it.
// Updated on the dispatching thread, read by the front end: every access takes the table's lock.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "proto/header_view.h"

namespace corvane {

struct AppState;

inline constexpr int kArpColumns = 3;  // Count, MAC Address, IP Address
// New pairs beyond this many rows are not added (a flood of forged senders cannot grow the table
// without bound); the rows already there go on counting.
inline constexpr std::size_t kArpRowLimit = 65536;

struct ArpRow {
    std::uint32_t count = 0;
    std::string hardware;  // "%.2X:%.2X:%.2X:%.2X:%.2X:%.2X"
    std::string address;   // "%d.%d.%d.%d"
};

struct ArpTable {
    mutable std::mutex mutex;
    std::vector<ArpRow> rows;
    std::unordered_map<std::string, std::size_t> index;  // address + "\n" + hardware -> row
};

inline constexpr std::size_t kNoArpRow = static_cast<std::size_t>(-1);

// Counts the pair, or appends a row for it; the row changed, or kNoArpRow when the table is full.
std::size_t updateArpTable(ArpTable& table, std::string_view address, std::string_view hardware);
void clearArpTable(ArpTable& table);
std::size_t arpRowCount(const ArpTable& table);
// A copy of one row (empty for a row that does not exist).
ArpRow arpRow(const ArpTable& table, std::size_t row);
std::string arpCellText(const ArpTable& table, std::size_t row, int column);

// The sender of an ARP frame as the table's texts: its hardware address, and its protocol address
// held with the first octet in the top byte.
std::string arpHardwareText(const HardwareAddress& hardware);
std::string arpAddressText(std::uint32_t address);

// With notices to the front end.
void recordArpSender(AppState& state, std::string_view address, std::string_view hardware);
// Empties the table; the front end is told with arpTableChanged(kNoArpRow).
void clearArpList(AppState& state);

}  // namespace corvane

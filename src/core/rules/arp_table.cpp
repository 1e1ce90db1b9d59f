#include "rules/arp_table.h"

#include <charconv>

#include "app_state.h"
#include "rules/dotted_address.h"

namespace corvane {

namespace {
std::string keyOf(std::string_view address, std::string_view hardware) {
    std::string key;
    key.reserve(address.size() + 1 + hardware.size());
    key.append(address).push_back('\n');
    key.append(hardware);
    return key;
}
}  // namespace

std::size_t updateArpTable(ArpTable& table, std::string_view address, std::string_view hardware) {
    std::string key = keyOf(address, hardware);
    std::lock_guard lock(table.mutex);
    const auto found = table.index.find(key);
    if (found != table.index.end()) {
        ++table.rows[found->second].count;
        return found->second;
    }
    if (table.rows.size() >= kArpRowLimit) return kNoArpRow;
    const std::size_t row = table.rows.size();
    table.rows.push_back({1, std::string(hardware), std::string(address)});
    table.index.emplace(std::move(key), row);
    return row;
}

void clearArpTable(ArpTable& table) {
    std::lock_guard lock(table.mutex);
    table.rows.clear();
    table.index.clear();
}

std::size_t arpRowCount(const ArpTable& table) {
    std::lock_guard lock(table.mutex);
    return table.rows.size();
}

ArpRow arpRow(const ArpTable& table, std::size_t row) {
    std::lock_guard lock(table.mutex);
    return row < table.rows.size() ? table.rows[row] : ArpRow{};
}

std::string arpCellText(const ArpTable& table, std::size_t row, int column) {
    const ArpRow r = arpRow(table, row);
    if (r.count == 0) return {};
    switch (column) {
        case 0: {
            char text[12];
            return std::string(text, std::to_chars(text, text + sizeof text, r.count).ptr);
        }
        case 1: return r.hardware;
        case 2: return r.address;
        default: return {};
    }
}

std::string arpHardwareText(const HardwareAddress& hardware) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text(17, ':');
    for (int i = 0; i < 6; ++i) {
        text[static_cast<std::size_t>(3 * i)] = kHex[hardware[i] >> 4];
        text[static_cast<std::size_t>(3 * i + 1)] = kHex[hardware[i] & 0x0F];
    }
    return text;
}

std::string arpAddressText(std::uint32_t address) { return dottedAddress(address); }

void recordArpSender(AppState& state, std::string_view address, std::string_view hardware) {
    const std::size_t row = updateArpTable(state.arp, address, hardware);
    if (row != kNoArpRow) state.frontEnd->arpTableChanged(row);
}

void clearArpList(AppState& state) {
    clearArpTable(state.arp);
    state.frontEnd->arpTableChanged(kNoArpRow);
}

}  // namespace corvane

#include "decode/port_dialog.h"

#include <algorithm>
#include <mutex>
#include <shared_mutex>

namespace corvane {

namespace {

// The decimal digits at the start of text; saturates instead of wrapping.
std::uint32_t leadingDigits(std::string_view text) {
    std::uint64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        n = std::min<std::uint64_t>(n * 10 + static_cast<std::uint64_t>(c - '0'), UINT32_MAX);
    }
    return static_cast<std::uint32_t>(n);
}

PortDialogRow rowOf(const PortEntry& e) {
    return {e.label, std::to_string(e.port), std::string(kPortProtocolNames[e.protocol != kPortUdp ? 1 : 0])};
}

}  // namespace

std::vector<PortDialogRow> portDialogRows(const PortTable& table) {
    std::vector<PortDialogRow> rows;
    std::shared_lock guard(table.lock);
    for (const PortEntry& head : table.buckets) {
        if (head.port == 0) continue;
        for (const PortEntry* e = &head; e; e = e->next.get()) rows.push_back(rowOf(*e));
    }
    return rows;
}

PortAddOutcome addPortFromDialog(PortTable& table, std::string_view portText, std::string_view label,
                                 int protocolIndex) {
    PortAddOutcome outcome;
    const std::uint32_t port = leadingDigits(portText);
    const PortProtocol protocol = protocolIndex == 0 ? kPortUdp : kPortTcp;
    label = label.substr(0, kPortDialogLabelMax);
    if (label.empty()) {
        outcome.message = {kNeedLabelText, MessageIcon::Information};
        return outcome;
    }
    if (port < 1 || port > 65535) {
        outcome.message = {kPortRangeText, MessageIcon::Information};
        return outcome;
    }
    if (addPortEntry(table, port, label, protocol) == PortEditResult::Exists) {
        outcome.message = {kEntryExistsText, MessageIcon::Warning};
        return outcome;
    }
    outcome.added = true;
    outcome.row = {std::string(label), std::string(portText),
                   std::string(kPortProtocolNames[static_cast<std::size_t>(protocol)])};
    return outcome;
}

PortDialogMessage removePortFromDialog(PortTable& table, std::string_view portText, std::string_view protocolText) {
    const PortProtocol protocol = protocolText == "udp" ? kPortUdp : kPortTcp;
    if (removePortEntry(table, leadingDigits(portText), protocol) == PortEditResult::Removed) return {};
    return {kErrorRemovingText, MessageIcon::None};
}

int portDialogColumnWidth(const SettingsStore& settings, int column) {
    const IntKey& key = kKeyPortEditorColumns[static_cast<std::size_t>(std::clamp(column, 0, 2))];
    return std::clamp(readInt(settings, key), 30, 300);
}

}  // namespace corvane

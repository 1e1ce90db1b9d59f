#pragma once
// What the Ports dialog does with the service-port table: its rows in table order, and Add and
// Delete Selected with their checks and message texts. The dialog only shows the outcome.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "decode/port_table.h"
#include "frontend.h"
#include "settings/settings_keys.h"
#include "settings/settings_store.h"

namespace corvane {

inline constexpr std::string_view kPortDialogCaption = "Protocols";
inline constexpr std::size_t kPortDialogPortDigits = 5;
inline constexpr std::size_t kPortDialogLabelMax = 15;
inline constexpr std::string_view kPortProtocolNames[2] = {"udp", "tcp"};

inline constexpr std::string_view kNeedLabelText = "You must enter a label";
inline constexpr std::string_view kPortRangeText = "Port number must be between 1 and 65536";
inline constexpr std::string_view kEntryExistsText = "Entry already exists in table";
inline constexpr std::string_view kErrorRemovingText = "Error removing entry";

struct PortDialogRow {
    std::string label;
    std::string port;
    std::string protocol;  // "udp" or "tcp"
    friend bool operator==(const PortDialogRow&, const PortDialogRow&) = default;
};

// For each bucket from 0 to 198 whose head is not empty: the head, then its chain.
std::vector<PortDialogRow> portDialogRows(const PortTable& table);

// A message box to show (caption "Corvane 2.0"), or none.
struct PortDialogMessage {
    std::string_view text;
    MessageIcon icon = MessageIcon::None;
};

struct PortAddOutcome {
    bool added = false;
    PortDialogMessage message;  // when not added
    PortDialogRow row;          // when added: the label, the port as typed, the protocol's name
};
// Add: the port text read as its leading digits (0 for none), the protocol from the drop-down
// index (0 udp, anything else tcp), the label cut to 15 characters. Ports must lie in 1..65535;
// the table keeps ports in 16 bits, where 65536 would be 0, the mark of an empty slot.
PortAddOutcome addPortFromDialog(PortTable& table, std::string_view portText, std::string_view label,
                                 int protocolIndex);

// Delete Selected on a row with these texts: the port is the leading digits of its port text, the
// protocol udp when its text is exactly "udp", else tcp. Empty text when removed; otherwise the
// message "Error removing entry" (no icon) and the row stays.
PortDialogMessage removePortFromDialog(PortTable& table, std::string_view portText, std::string_view protocolText);

// The width of column 0..2 ("Label", "Port Num", "Protocol") from the settings, held to 30..300.
int portDialogColumnWidth(const SettingsStore& settings, int column);

}  // namespace corvane

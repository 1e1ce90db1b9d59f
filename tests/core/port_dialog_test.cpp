// The Ports dialog over the port table: rows in table order, Add and Delete Selected.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "decode/port_dialog.h"
#include "decode/port_table.h"
#include "settings/settings_store.h"

namespace corvane {
namespace {

TEST(PortDialog, RowsFollowBucketsAndChains) {
    PortTable table;
    setDefaultPortTable(table);
    std::vector<PortDialogRow> rows = portDialogRows(table);
    ASSERT_EQ(rows.size(), 43u);
    // Bucket 7 holds echo for TCP, then for UDP; bucket 9 discard.
    EXPECT_EQ(rows[0], (PortDialogRow{"echo", "7", "tcp"}));
    EXPECT_EQ(rows[1], (PortDialogRow{"echo", "7", "udp"}));
    EXPECT_EQ(rows[2], (PortDialogRow{"discard", "9", "tcp"}));

    ASSERT_TRUE(addPortFromDialog(table, "206", "corvane-206", 1).added);  // 206 = 7 + 199
    rows = portDialogRows(table);
    EXPECT_EQ(rows[2], (PortDialogRow{"corvane-206", "206", "tcp"}));
    // Bucket order, not port order: 443 (bucket 45) comes before 80 (bucket 80), and
    // 520 (bucket 122) before 137 (bucket 137).
    auto at = [&](const char* label) {
        return std::find_if(rows.begin(), rows.end(), [&](const PortDialogRow& r) { return r.label == label; });
    };
    EXPECT_LT(at("https"), at("http"));
    EXPECT_LT(at("route"), at("netbios-ns"));
}

TEST(PortDialog, AddChecksInOrderAndKeepsThePortAsTyped) {
    struct Case {
        const char* port;
        const char* label;
        int protocol;
        bool added;
        std::string_view message;
        MessageIcon icon;
        PortDialogRow row;
    } cases[] = {
        {"8080", "", 1, false, kNeedLabelText, MessageIcon::Information, {}},
        {"", "", 1, false, kNeedLabelText, MessageIcon::Information, {}},  // the label is checked first
        {"0", "zero", 1, false, kPortRangeText, MessageIcon::Information, {}},
        {"", "none", 1, false, kPortRangeText, MessageIcon::Information, {}},
        {"x1", "letters", 0, false, kPortRangeText, MessageIcon::Information, {}},
        {"65536", "wraps", 1, false, kPortRangeText, MessageIcon::Information, {}},
        {"99999", "big", 0, false, kPortRangeText, MessageIcon::Information, {}},
        {"80", "web", 1, false, kEntryExistsText, MessageIcon::Warning, {}},
        {"80", "web-udp", 0, true, {}, MessageIcon::None, {"web-udp", "80", "udp"}},
        {"0053", "dns-tcp", 1, true, {}, MessageIcon::None, {"dns-tcp", "0053", "tcp"}},
        {"65535", "top", 1, true, {}, MessageIcon::None, {"top", "65535", "tcp"}},
        {"1", "fifteen-chars-and-more", 0, true, {}, MessageIcon::None, {"fifteen-chars-a", "1", "udp"}},
    };
    PortTable table;
    setDefaultPortTable(table);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.port) + " " + c.label);
        const PortAddOutcome outcome = addPortFromDialog(table, c.port, c.label, c.protocol);
        EXPECT_EQ(outcome.added, c.added);
        EXPECT_EQ(outcome.message.text, c.message);
        EXPECT_EQ(outcome.message.icon, c.icon);
        EXPECT_EQ(outcome.row, c.row);
    }
    EXPECT_STREQ(lookupPortLabel(table, 80, kPortUdp), "web-udp");
    EXPECT_STREQ(lookupPortLabel(table, 80, kPortTcp), "http");
    EXPECT_STREQ(lookupPortLabel(table, 53, kPortTcp), "dns-tcp");
    EXPECT_STREQ(lookupPortLabel(table, 1, kPortUdp), "fifteen-chars-a");  // shown whole
    EXPECT_EQ(portDialogRows(table).size(), 43u + 4);
}

TEST(PortDialog, DeleteSelectedReadsTheRowTexts) {
    PortTable table;
    setDefaultPortTable(table);
    struct Case {
        const char* port;
        const char* protocol;
        bool removed;
    } cases[] = {
        {"53", "udp", true},    {"53", "udp", false},  // already gone
        {"80", "tcp", true},    {"7", "UDP", true},    // not exactly "udp": tcp
        {"7", "udp", true},     {"0021", "tcp", true}, {"21abc", "tcp", false},
        {"", "udp", false},     {"161", "", false},    // snmp is UDP only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.port) + " " + c.protocol);
        const PortDialogMessage message = removePortFromDialog(table, c.port, c.protocol);
        EXPECT_EQ(message.text, c.removed ? std::string_view{} : kErrorRemovingText);
        EXPECT_EQ(message.icon, MessageIcon::None);
    }
    EXPECT_EQ(lookupPortLabel(table, 7, kPortTcp), nullptr);
    EXPECT_EQ(lookupPortLabel(table, 21, kPortTcp), nullptr);
    EXPECT_EQ(portDialogRows(table).size(), 43u - 5);
}

TEST(PortDialog, ColumnWidthsHeldToTheirRange) {
    SettingsStore settings;
    EXPECT_EQ(portDialogColumnWidth(settings, 0), 70);
    EXPECT_EQ(portDialogColumnWidth(settings, 1), 100);
    EXPECT_EQ(portDialogColumnWidth(settings, 2), 100);
    writeInt(settings, kKeyPortEditorColumns[0], 5);
    writeInt(settings, kKeyPortEditorColumns[1], 900);
    writeInt(settings, kKeyPortEditorColumns[2], 250);
    EXPECT_EQ(portDialogColumnWidth(settings, 0), 30);
    EXPECT_EQ(portDialogColumnWidth(settings, 1), 300);
    EXPECT_EQ(portDialogColumnWidth(settings, 2), 250);
}

}  // namespace
}  // namespace corvane

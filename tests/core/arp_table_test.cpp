// The ARP table: one row per address pair, counted, in order of first appearance.
#include <gtest/gtest.h>

#include "rules/arp_table.h"

namespace corvane {
namespace {

TEST(ArpTable, PairsAreCountedOrAdded) {
    ArpTable table;
    EXPECT_EQ(updateArpTable(table, "192.168.0.1", "00:11:22:33:44:55"), 0u);
    EXPECT_EQ(updateArpTable(table, "192.168.0.1", "00:11:22:33:44:55"), 0u);
    EXPECT_EQ(updateArpTable(table, "192.168.0.1", "00:11:22:33:44:66"), 1u);
    EXPECT_EQ(updateArpTable(table, "192.168.0.2", "00:11:22:33:44:55"), 2u);
    ASSERT_EQ(arpRowCount(table), 3u);
    EXPECT_EQ(arpCellText(table, 0, 0), "2");
    EXPECT_EQ(arpCellText(table, 0, 1), "00:11:22:33:44:55");
    EXPECT_EQ(arpCellText(table, 0, 2), "192.168.0.1");
    EXPECT_EQ(arpCellText(table, 1, 0), "1");
    EXPECT_EQ(arpCellText(table, 3, 0), "");
    clearArpTable(table);
    EXPECT_EQ(arpRowCount(table), 0u);
    EXPECT_EQ(updateArpTable(table, "192.168.0.1", "00:11:22:33:44:55"), 0u);
    EXPECT_EQ(arpCellText(table, 0, 0), "1");
}

TEST(ArpTable, AddressTexts) {
    const HardwareAddress hw = {0x00, 0x0A, 0xFF, 0x10, 0x9B, 0x01};
    EXPECT_EQ(arpHardwareText(hw), "00:0A:FF:10:9B:01");
    EXPECT_EQ(arpAddressText(0x000AFF01), "0.10.255.1");
}

TEST(ArpTable, FullTableStillCountsKnownPairs) {
    ArpTable table;
    for (std::size_t i = 0; i < kArpRowLimit; ++i) updateArpTable(table, std::to_string(i), "h");
    EXPECT_EQ(updateArpTable(table, "new", "h"), kNoArpRow);
    EXPECT_EQ(updateArpTable(table, "5", "h"), 5u);
    EXPECT_EQ(arpRowCount(table), kArpRowLimit);
    EXPECT_EQ(arpCellText(table, 5, 0), "2");
}

}  // namespace
}  // namespace corvane

// The counter table: refill from the counter rules, counting, rate ticks, cell texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/counter_table.h"
#include "rules/rule_parser.h"

namespace corvane {
namespace {

RuleSet rulesOf(const std::vector<std::string>& texts) {
    RuleTextStore store;
    for (std::size_t i = 0; i < texts.size(); ++i) setRuleText(store, i, texts[i], true);
    return parseRules(store);
}

std::vector<std::string> row(const CounterTable& t, int slot) {
    std::vector<std::string> cells;
    for (int c = 0; c < kCounterColumns; ++c) cells.push_back(counterCellText(t, slot, c));
    return cells;
}

using Row = std::vector<std::string>;

TEST(CounterTable, DefaultRulesLabelSlotsOneToFour) {
    CounterTable table;
    RuleTextStore store;
    installDefaultRules(store);
    refillCounters(table, parseRules(store));
    EXPECT_EQ(row(table, 0), (Row{"0", "-", "-", "-", "-", "-"}));
    EXPECT_EQ(row(table, 1), (Row{"1", "arp traffic", "-", "-", "-", "-"}));
    EXPECT_EQ(counterCellText(table, 2, 1), "udp traffic");
    EXPECT_EQ(counterCellText(table, 3, 1), "tcp traffic");
    EXPECT_EQ(counterCellText(table, 4, 1), "icmp traffic");
    EXPECT_EQ(row(table, 255), (Row{"255", "-", "-", "-", "-", "-"}));
}

TEST(CounterTable, LabelsFromTheLastRuleWalked) {
    CounterTable table;
    refillCounters(table, rulesOf({
                              "counter icmp any any -> any any (counter_id:7; msg:\"b\";)",
                              "counter tcp any any -> any any (counter_id:7; msg:\"a\";)",
                              "counter tcp any any -> any any (counter_id:9;)",
                              "counter udp any any -> any any (counter_id:10; msg:\"0123456789012345678901234567890123456789\";)",
                              "counter udp any any -> any any (counter_id:300; msg:\"none\";)",
                              "alert udp any any -> any any (counter_id:11; msg:\"alert\";)",
                          }));
    EXPECT_EQ(counterCellText(table, 7, 1), "b");  // tcp, udp, icmp, arp: icmp comes after tcp
    EXPECT_EQ(counterCellText(table, 9, 1), "");   // named without a message
    EXPECT_EQ(counterCellText(table, 10, 1), "0123456789012345678901234567890");  // cut to 31
    EXPECT_EQ(counterCellText(table, 11, 1), "-");  // only counter rules name slots
    EXPECT_EQ(counterCellText(table, 44, 1), "-");  // 300 is no slot, and not 300 mod 256
}

TEST(CounterTable, CountsAndRates) {
    CounterTable table;
    refillCounters(table, rulesOf({"counter tcp any any -> any any (counter_id:3; msg:\"tcp\";)"}));
    countFrame(table, 3, 60);
    EXPECT_EQ(row(table, 3), (Row{"3", "tcp", "1", "60 B", "-", "-"}));
    countFrame(table, 3, 1514);
    EXPECT_EQ(row(table, 3), (Row{"3", "tcp", "2", "1.5 kB", "-", "-"}));
    tickCounterRates(table);
    EXPECT_EQ(row(table, 3), (Row{"3", "tcp", "2", "1.5 kB", "2 / min", "1.5 kB / min"}));
    EXPECT_EQ(counterCellText(table, 4, 4), "-");  // never counted: the tick skips it
    countFrame(table, 3, 100);
    tickCounterRates(table);
    EXPECT_EQ(counterCellText(table, 3, 4), "1 / min");
    EXPECT_EQ(counterCellText(table, 3, 5), "100 B / min");
    tickCounterRates(table);
    EXPECT_EQ(counterCellText(table, 3, 4), "0 / min");
    EXPECT_EQ(counterCellText(table, 3, 5), "0 B / min");

    // A refill zeroes counts, noted counts and rates, and takes the labels again.
    refillCounters(table, rulesOf({"counter tcp any any -> any any (counter_id:3; msg:\"again\";)"}));
    EXPECT_EQ(row(table, 3), (Row{"3", "again", "-", "-", "-", "-"}));
    countFrame(table, 3, 10);
    tickCounterRates(table);
    EXPECT_EQ(counterCellText(table, 3, 4), "1 / min");
}

TEST(CounterTable, CellsOutsideTheTableAreEmpty) {
    CounterTable table;
    EXPECT_EQ(counterCellText(table, -1, 0), "");
    EXPECT_EQ(counterCellText(table, 256, 0), "");
    EXPECT_EQ(counterCellText(table, 0, 6), "");
}

}  // namespace
}  // namespace corvane

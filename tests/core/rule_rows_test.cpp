// The rules manager's rows: moving, adding, editing, deleting, saving; the parser's verdict per
// row; what Save sets in motion; the filter switch in the settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_state.h"
#include "rules/rule_parser.h"
#include "rules/rule_rows.h"
#include "rules/rules_manager_save.h"
#include "rules/trace.h"
#include "app/lifecycle.h"
#include "settings/settings_store.h"
#include "settings/settings_keys.h"

namespace corvane {
namespace {

// Rows written compactly: text, then "+" checked / "-" unchecked, then "*" when selected.
RuleRows rowsOf(const std::vector<std::string>& texts) {
    RuleRows rows;
    for (const std::string& s : texts) {
        const std::size_t mark = s.find_last_of("+-");
        rows.push_back({s.substr(0, mark), s[mark] == '+', s.size() > mark + 1 && s[mark + 1] == '*'});
    }
    return rows;
}

TEST(RuleRows, MoveUpAndDownSwapTextsAndKeepCheckBoxes) {
    enum Op { Up, Down };
    struct Case {
        const char* name;
        Op op;
        std::vector<std::string> before, after;
        std::optional<std::size_t> moved;
    } cases[] = {
        {"Z up past Y", Up, {"X+", "Y+", "Z-*"}, {"X+", "Z+*", "Y-"}, 1},
        {"row 0 cannot go up", Up, {"X+*", "Y+", "Z+"}, {"X+*", "Y+", "Z+"}, std::nullopt},
        {"last row cannot go down", Down, {"X+", "Y+", "Z+*"}, {"X+", "Y+", "Z+*"}, std::nullopt},
        {"nothing selected", Up, {"X+", "Y-"}, {"X+", "Y-"}, std::nullopt},
        {"only the first selected row goes up", Up, {"X+", "Y+*", "Z-*"}, {"Y+*", "X+", "Z-*"}, 0},
        {"only the last selected row goes down", Down, {"X+*", "Y+*", "Z-"}, {"X+*", "Z+", "Y-*"}, 2},
        {"down from row 0", Down, {"X+*", "Y-"}, {"Y+", "X-*"}, 1},
    };
    for (const Case& c : cases) {
        RuleRows rows = rowsOf(c.before);
        const auto moved = c.op == Up ? moveRuleRowUp(rows) : moveRuleRowDown(rows);
        EXPECT_EQ(rows, rowsOf(c.after)) << c.name;
        EXPECT_EQ(moved, c.moved) << c.name;
    }
}

TEST(RuleRows, AddChecksTheFieldCountAndTheRowLimit) {
    RuleRows rows = rowsOf({"X+*"});
    EXPECT_EQ(addRuleRow(rows, "alert tcp any any -> any any"), AddRuleResult::WrongFieldCount);
    EXPECT_EQ(addRuleRow(rows, "var NET 10.0.0.0/8; extra"), AddRuleResult::WrongFieldCount);
    EXPECT_EQ(rows.size(), 1u);
    EXPECT_EQ(addRuleRow(rows, "var NET 10.0.0.0/8;"), AddRuleResult::Added);
    // The new row is checked and the only one selected.
    EXPECT_EQ(rows, rowsOf({"X+", "var NET 10.0.0.0/8;+*"}));

    // Cut to 254 characters before counting: the spaces past the cut do not count.
    const std::string longRule = "alert tcp any any -> any any (msg:\"" + std::string(240, 'm') + "\";) a b c";
    ASSERT_EQ(countRuleFields(longRule), 11u);
    EXPECT_EQ(addRuleRow(rows, longRule), AddRuleResult::Added);
    EXPECT_EQ(rows.back().text, longRule.substr(0, 254));

    while (rows.size() < kRuleTextEntries) ASSERT_EQ(addRuleRow(rows, "alert arp any any -> any any ()"), AddRuleResult::Added);
    EXPECT_EQ(addRuleRow(rows, "alert arp any any -> any any ()"), AddRuleResult::Full);
    EXPECT_EQ(rows.size(), kRuleTextEntries);
}

TEST(RuleRows, EditDeleteAndSaveIntoTheStore) {
    RuleRows rows = rowsOf({"A+", "B-*", "C+", "D+*", "E-"});
    editRuleRow(rows, 0, std::nullopt);  // a cancelled edit leaves the row alone
    editRuleRow(rows, 2, "C2");          // no field count check in place
    editRuleRow(rows, 9, "past the end");
    deleteSelectedRuleRows(rows);
    EXPECT_EQ(rows, rowsOf({"A+", "C2+", "E-"}));

    RuleTextStore store;
    installDefaultRules(store);
    editRuleRow(rows, 1, "");  // an emptied row ends the store for the parser and the manager
    saveRuleRows(rows, store);
    EXPECT_EQ(store.entries[0].text, "A");
    EXPECT_TRUE(store.entries[1].text.empty());
    EXPECT_EQ(store.entries[2].text, "E");
    EXPECT_FALSE(store.entries[2].enabled);
    EXPECT_TRUE(store.entries[3].text.empty());  // the old defaults are gone
    EXPECT_EQ(ruleRowsFromStore(store), rowsOf({"A+*"}));

    RuleRows many(300, RuleRow{std::string(300, 'x'), true, false});
    saveRuleRows(many, store);
    EXPECT_EQ(store.entries[255].text, std::string(254, 'x'));
    EXPECT_EQ(ruleRowsFromStore(store).size(), kRuleTextEntries);
}

TEST(RuleRows, FromStoreSelectsRowZero) {
    RuleTextStore store;
    installDefaultRules(store);
    store.entries[2].enabled = false;
    const RuleRows rows = ruleRowsFromStore(store);
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_TRUE(rows[0].selected);
    EXPECT_FALSE(rows[1].selected);
    EXPECT_FALSE(rows[2].enabled);
    EXPECT_EQ(rows[6].text, "counter tcp any any -> any any (counter_id:3; msg:\"tcp traffic\";)");
}

// The dump's first line names the record's address, which differs from pass to pass.
std::string withoutAddresses(std::string text) {
    for (std::size_t at = text.find("cur ptr:"); at != std::string::npos; at = text.find("cur ptr:", at + 1))
        text.erase(at, text.find('\n', at) - at);
    return text;
}

TEST(RuleVerdicts, EachRowGetsTheParsersOwnText) {
    const RuleRows rows = rowsOf({
        "alert tcp $HOME any -> any any ()+",             // before the declaration
        "var OFF 10.0.0.0/8;-",                           // disabled: declares nothing
        "var HOME 192.168.0.0/16;+",
        "alert tcp $HOME any -> any any (msg:\"home\";)+",
        "alert tcp $OFF any -> any any ()+",
        "Alert tcp any any -> any any ()+",
        "alert tcp any any -> any+",
        "alert udp any any -> any any ()-",
        "+",
        "alert arp any any -> any any ()+",
    });
    const std::vector<RuleVerdict> v = ruleVerdicts(rows);
    ASSERT_EQ(v.size(), rows.size());
    const RuleVerdictKind kinds[] = {RuleVerdictKind::Error,    RuleVerdictKind::Disabled, RuleVerdictKind::Declaration,
                                     RuleVerdictKind::Rule,     RuleVerdictKind::Error,    RuleVerdictKind::NoRule,
                                     RuleVerdictKind::Error,    RuleVerdictKind::Disabled, RuleVerdictKind::NotRead,
                                     RuleVerdictKind::NotRead};
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(v[i].kind, kinds[i]) << i;
    EXPECT_EQ(v[0].trace, "alert tcp $HOME  << ERROR >> \r\n");
    EXPECT_EQ(v[5].trace, "Alert tcp any any -> any any () \r\n");
    EXPECT_TRUE(v[2].trace.empty());
    EXPECT_NE(v[3].trace.find("src mask:\t 255.255.0.0\r\n"), std::string::npos);
    EXPECT_TRUE(v[3].trace.ends_with("done generating this rule\r\n"));

    // Together the verdicts are the trace of the real pass over the same rows, and nothing of
    // them reached the trace.
    std::string traced;
    setTraceSink([&traced](std::string_view t) { traced.append(t); });
    std::string joined;
    for (const RuleVerdict& r : ruleVerdicts(rows)) joined += r.trace;
    EXPECT_TRUE(traced.empty());
    RuleTextStore store;
    saveRuleRows(rows, store);
    parseRules(store);
    setTraceSink({});
    EXPECT_EQ(withoutAddresses(joined), withoutAddresses(traced));
}

TEST(RulesManagerSave, StoreRuleSetCountersAndFilterFollowTheRows) {
    AppState state;
    installDefaultRules(state.ruleTexts);
    rebuildRules(state);
    RuleRows rows = ruleRowsFromStore(state.ruleTexts);
    rows[0].selected = false;
    rows[6].selected = true;  // the tcp counter
    deleteSelectedRuleRows(rows);
    ASSERT_EQ(addRuleRow(rows, "counter tcp any any -> any 80 (counter_id:9; msg:\"web\";)"), AddRuleResult::Added);
    rows[1].enabled = false;  // the udp alert

    saveRulesManager(state, rows, true);
    EXPECT_EQ(ruleRowsFromStore(state.ruleTexts).size(), 8u);
    EXPECT_EQ(state.capture.filterEnabled.load(), 1);
    {
        const RuleSetView set(state.ruleSet);
        EXPECT_TRUE(set->list(RuleAction::Alert, RuleProtocol::Udp).empty());
        ASSERT_EQ(set->list(RuleAction::Counter, RuleProtocol::Tcp).size(), 1u);
        EXPECT_EQ(set->list(RuleAction::Counter, RuleProtocol::Tcp).front().counterId, 9);
    }
    EXPECT_EQ(counterCellText(state.counters, 9, 1), "web");
    EXPECT_FALSE(state.counters.slots[3].named);

    saveRulesManager(state, rows, false);
    EXPECT_EQ(state.capture.filterEnabled.load(), 0);
}

// "Enable Filter": what Save sets reaches the settings at exit and comes back at the next start.
TEST(FilterSwitch, RoundTripThroughTheSettings) {
    SettingsStore store;
    int filter = 7;
    EXPECT_FALSE(readFilterSwitch(store, filter));  // missing: the caller keeps the filter off
    AppState state;
    installDefaultRules(state.ruleTexts);
    const RuleRows rows = ruleRowsFromStore(state.ruleTexts);
    for (const bool apply : {true, false}) {
        saveRulesManager(state, rows, apply);
        writeFilterSwitch(store, state.capture.filterEnabled.load());
        EXPECT_EQ(readBlock(store, kKeyEnableFilter), (std::vector<std::uint8_t>{apply ? std::uint8_t{1} : std::uint8_t{0}, 0, 0, 0}));
        ASSERT_TRUE(readFilterSwitch(store, filter));
        EXPECT_EQ(filter, apply ? 1 : 0);
    }
    // A damaged block reads as missing.
    writeText(store, kSectionCapture, "Enable Filter", "0100000002");
    EXPECT_FALSE(readFilterSwitch(store, filter));
}

}  // namespace
}  // namespace corvane

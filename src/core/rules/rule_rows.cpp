/*
 * Edits rule rows in memory: they are loaded from the store, changed by the add, edit, delete and
 * move calls, and written back by saveRuleRows. The order of the rows becomes the order of the
 * entries. The moves act on the selection and carry it along, so repeated calls keep moving the
 * same text.
 */
#include "rules/rule_rows.h"

#include <algorithm>

namespace corvane {

RuleRows ruleRowsFromStore(const RuleTextStore& store) {
    RuleRows rows;
    for (const RuleTextEntry& entry : store.entries) {
        if (entry.text.empty()) break;
        rows.push_back({entry.text, entry.enabled, rows.empty()});
    }
    return rows;
}

AddRuleResult addRuleRow(RuleRows& rows, std::string_view text) {
    // Cut before the count, so the check sees the text that will be stored.
    text = text.substr(0, kSavedRuleTextMax);
    if (!hasRuleFieldCount(text)) return AddRuleResult::WrongFieldCount;
    if (rows.size() >= kRuleTextEntries) return AddRuleResult::Full;
    for (RuleRow& r : rows) r.selected = false;
    rows.push_back({std::string(text), true, true});
    return AddRuleResult::Added;
}

void editRuleRow(RuleRows& rows, std::size_t row, std::optional<std::string_view> text) {
    if (row < rows.size() && text) rows[row].text = std::string(*text);
}

void deleteSelectedRuleRows(RuleRows& rows) {
    std::erase_if(rows, [](const RuleRow& r) { return r.selected; });
}

std::optional<std::size_t> moveRuleRowUp(RuleRows& rows) {
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (!rows[i].selected) continue;
        std::swap(rows[i].text, rows[i - 1].text);
        rows[i - 1].selected = true;
        rows[i].selected = false;
        return i - 1;
    }
    return std::nullopt;
}

std::optional<std::size_t> moveRuleRowDown(RuleRows& rows) {
    if (rows.size() < 2) return std::nullopt;
    // The decrement in the condition makes the first i size - 2: with three rows it visits 1, then
    // 0, so i + 1 stays in range.
    for (std::size_t i = rows.size() - 1; i-- > 0;) {
        if (!rows[i].selected) continue;
        std::swap(rows[i].text, rows[i + 1].text);
        rows[i + 1].selected = true;
        rows[i].selected = false;
        return i + 1;
    }
    return std::nullopt;
}

void saveRuleRows(const RuleRows& rows, RuleTextStore& store) {
    // Entries past the last row must end up empty, since the first empty text marks the end of the
    // store.
    clearRuleTexts(store);
    const std::size_t n = std::min(rows.size(), kRuleTextEntries);
    for (std::size_t j = 0; j < n; ++j)
        setRuleText(store, j, std::string_view(rows[j].text).substr(0, kSavedRuleTextMax), rows[j].enabled);
}

}  // namespace corvane

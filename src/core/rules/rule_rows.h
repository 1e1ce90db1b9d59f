#pragma once
// The rows of the rules manager as an editing model: one row per rule entry (its text and its
// check box), with the selection, and the edits the manager offers. Nothing reaches the rule text
// store until saveRuleRows.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/rule_text_store.h"

namespace corvane {

struct RuleRow {
    std::string text;
    bool enabled = true;
    bool selected = false;

    friend bool operator==(const RuleRow&, const RuleRow&) = default;
};

using RuleRows = std::vector<RuleRow>;

// One row per entry from entry 0 up to the first empty text; row 0 selected.
RuleRows ruleRowsFromStore(const RuleTextStore& store);

enum class AddRuleResult { Added, WrongFieldCount, Full };
// "Add": the text cut to 254 characters must have 8 fields (a rule) or 3 (a declaration); it is
// appended checked and alone selected. A list that already holds 256 rows takes no more, since the
// store cannot keep them.
AddRuleResult addRuleRow(RuleRows& rows, std::string_view text);
// An in-place edit: the text becomes the row's, unchecked for its field count. A cancelled edit
// (no text) leaves the row as it was.
void editRuleRow(RuleRows& rows, std::size_t row, std::optional<std::string_view> text);
void deleteSelectedRuleRows(RuleRows& rows);
// "Move UP": the first selected row from row 1 on swaps its text with the row above, and the
// selection follows it; the check boxes stay with their positions. Only that one row moves. The
// row the selection moved to, or nothing when no row qualified.
std::optional<std::size_t> moveRuleRowUp(RuleRows& rows);
// "Move DOWN": the same for the last selected row up to the second-last, with the row below.
std::optional<std::size_t> moveRuleRowDown(RuleRows& rows);

// "Save": the store cleared, row j becoming entry j (text cut to 254 characters, enabled flag from
// its check box); at most 256 rows.
void saveRuleRows(const RuleRows& rows, RuleTextStore& store);

}  // namespace corvane

#pragma once
// What "Save" in the rules manager sets in motion: the rows into the rule text store, the filter
// switch, the new rule set and the counters list.
#include "rules/rule_rows.h"

namespace corvane {

struct AppState;

// Writes the rows into state.ruleTexts, parses them and swaps the new set in whole (a match in
// progress keeps the set it started the frame with, and no frame ever meets an empty set between
// the old rules and the new), sets filterEnabled, and refills the counters list from the new
// counter rules.
void saveRulesManager(AppState& state, const RuleRows& rows, bool applyFilter);

}  // namespace corvane

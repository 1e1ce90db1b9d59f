#pragma once
// The rule parser: turns the enabled entries of the rule text store into a RuleSet, writing its
// account (fields, errors, rule dumps) to the debug trace.
#include <cstdint>
#include <string_view>
#include <vector>

#include "rules/rule_set.h"
#include "rules/rule_text_store.h"

namespace corvane {

struct AppState;

// Cuts a text into fields at every space outside a "(" ... ")" stretch (stretches do not nest:
// the first ")" ends one). Two spaces in a row make an empty field.
std::vector<std::string_view> splitRuleFields(std::string_view text);

// The decimal digits at the start of a text, in 32-bit arithmetic that wraps; 0 without a digit.
std::uint32_t leadingNumber(std::string_view text);

// One parse pass over the store: entries from 0 up to the first empty text, disabled ones skipped.
RuleSet parseRules(const RuleTextStore& store);

// Parses state.ruleTexts and swaps the new set in whole; a match already running keeps the set it
// loaded. Rebuilds are serialised among themselves.
void rebuildRules(AppState& state);
// Swaps in an empty set.
void releaseRules(AppState& state);

}  // namespace corvane

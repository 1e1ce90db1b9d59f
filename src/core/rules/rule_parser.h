#pragma once
// The rule parser: turns the enabled entries of the rule text store into a RuleSet, writing its
// account (fields, errors, rule dumps) to the debug trace.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rules/rule_rows.h"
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

// What one pass makes of an entry. Rows from the first empty text on are not read.
enum class RuleVerdictKind { NotRead, Disabled, Declaration, Rule, Error, NoRule };
struct RuleVerdict {
    RuleVerdictKind kind = RuleVerdictKind::NotRead;
    std::string trace;  // exactly what the pass traces for this entry (empty for the first three kinds)
};

// The verdict on every row of a rule list as it would be saved (texts cut to the 254 characters
// Save keeps, at most 256 rows), from one pass in which declarations reach the rows after them.
// Nothing is written to the trace. The result has one verdict per row.
std::vector<RuleVerdict> ruleVerdicts(const RuleRows& rows);
// A verdict in a few words, for a list cell: the trace's own closing words where it has them
// ("done generating this rule", "<< ERROR >>"), a short description otherwise.
std::string_view ruleVerdictSummary(RuleVerdictKind kind);

// Parses state.ruleTexts and swaps the new set in whole; a match already running keeps the set it
// loaded. Rebuilds are serialised among themselves.
void rebuildRules(AppState& state);
// Swaps in an empty set.
void releaseRules(AppState& state);

}  // namespace corvane

#include "rules/rules_manager_save.h"

#include "app_state.h"
#include "rules/counter_table.h"
#include "rules/rule_parser.h"

namespace corvane {

void saveRulesManager(AppState& state, const RuleRows& rows, bool applyFilter) {
    saveRuleRows(rows, state.ruleTexts);
    rebuildRules(state);
    state.capture.filterEnabled.store(applyFilter ? 1 : 0);
    refillCounterList(state);
}

}  // namespace corvane

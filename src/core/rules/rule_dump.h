#pragma once
// The rule dump: the block of trace lines that shows one parsed rule.
#include <string>
#include <vector>

#include "rules/rule_set.h"

namespace corvane {

// The dump's lines in order, each with its line break. nextId stands for the rule that follows
// in its list (0 for none).
std::vector<std::string> ruleDumpLines(const Rule& rule, long long nextId = 0);

// Traces the dump of a rule, one trace call per line; nothing is built while the trace is closed.
void traceRuleDump(const Rule& rule);

}  // namespace corvane

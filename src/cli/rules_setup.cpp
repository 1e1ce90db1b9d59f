#include <cstdio>

#include "cli/cli_setup.h"
#include "platform/config_dir.h"
#include "rules/arp_table.h"
#include "rules/counter_table.h"
#include "rules/rule_parser.h"
#include "rules/rule_text_store.h"
#include "rules/rules_file_reader.h"

namespace corvane::cli {

namespace {

bool fillRuleTexts(AppState& state, const Args& args, std::string& error) {
    if (const auto path = args.value("--rules")) {
        const RulesFileRead read = readRulesFile(state.ruleTexts, *path);
        if (read.status == RulesFileStatus::Loaded) return true;
        error = read.error;
        return false;
    }
    // As the desktop program starts: its rules file in either form, or the default rules when
    // there is none. A damaged one is named and left where it is (the desktop program sets it
    // aside when it starts).
    const RulesFileRead read = readRulesFile(state.ruleTexts, configPath("corvane.rules"));
    if (read.status == RulesFileStatus::Loaded) return true;
    if (read.status == RulesFileStatus::Damaged)
        std::fprintf(stderr, "corvane-cli: warning: %s; the default rules are used\n", read.error.c_str());
    installDefaultRules(state.ruleTexts);
    return true;
}

}  // namespace

bool setupRules(AppState& state, const Args& args, std::string& error) {
    if (!fillRuleTexts(state, args, error)) return false;
    rebuildRules(state);
    refillCounterList(state);
    return true;
}

bool setupMatching(AppState& state, const Args& args, bool filter, bool countersTable, std::string& error) {
    if ((filter || countersTable) && !setupRules(state, args, error)) return false;
    return !filter || setupLog(state, args, error);
}

void appendCountersTable(const AppState& state, std::string& out) {
    for (int slot = 0; slot < kCounterSlots; ++slot) {
        for (int c = 0; c < kCounterColumns; ++c) {
            if (c) out.push_back('\t');
            out.append(counterCellText(state.counters, slot, c));
        }
        out.push_back('\n');
    }
}

void appendArpTable(const AppState& state, std::string& out) {
    const std::size_t rows = arpRowCount(state.arp);
    for (std::size_t row = 0; row < rows; ++row) {
        const ArpRow r = arpRow(state.arp, row);
        out.append(std::to_string(r.count)).push_back('\t');
        out.append(r.hardware).push_back('\t');
        out.append(r.address).push_back('\n');
    }
}

}  // namespace corvane::cli

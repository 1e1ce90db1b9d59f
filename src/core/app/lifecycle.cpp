#include "app/lifecycle.h"

#include <array>

#include "app_state.h"
#include "rules/counter_table.h"
#include "rules/rule_parser.h"
#include "rules/rules_file_reader.h"
#include "settings/settings_store.h"
#include "util/byte_reader.h"

namespace corvane {

DataFilePaths dataFilePaths(const std::string& configDirectory) {
    return {configDirectory + "/corvane.ports", configDirectory + "/corvane.rules"};
}

AdapterSetting readAdapterSetting(const SettingsStore& store) {
    return {readText(store, kKeyAdapter), readText(store, kKeyAdapterDesc)};
}

bool readFilterSwitch(const SettingsStore& store, int& filterEnabled) {
    const auto block = readBlock(store, kKeyEnableFilter);
    if (!block) return false;
    filterEnabled = static_cast<int>(ByteReader(*block).le32(0));
    return true;
}

void writeFilterSwitch(SettingsStore& store, int filterEnabled) {
    std::array<std::uint8_t, 4> b{};
    putLe32(b.data(), static_cast<std::uint32_t>(filterEnabled));
    writeBlock(store, kKeyEnableFilter, b);
}

StartOutcome prepareStateAtStart(AppState& state, const SettingsStore& store, const DataFilePaths& paths,
                                 const std::string& currentDirectory) {
    StartOutcome outcome;
    CaptureState& cs = state.capture;
    cs.stopFlag = 1;
    cs.remoteCapture = 0;
    clearPortTable(state.ports);
    if (!loadPortTable(state.ports, paths.ports)) setDefaultPortTable(state.ports);
    setLoggingOptions(state.log, readLoggingOptions(store, currentDirectory));
    cs.bufferAndDump = 0;
    cs.chain.clear();
    int filter = 0;
    cs.filterEnabled = readFilterSwitch(store, filter) ? filter : 0;
    clearRuleTexts(state.ruleTexts);
    const RulesFileRead rules = readRulesFile(state.ruleTexts, paths.rules);
    if (rules.status == RulesFileStatus::Damaged) {
        outcome.rulesError = rules.error;
        outcome.rulesSetAside = setRulesFileAside(paths.rules);
    }
    if (rules.status != RulesFileStatus::Loaded) installDefaultRules(state.ruleTexts);
    rebuildRules(state);
    refillCounterList(state);
    return outcome;
}

bool rulesFileNeedsWriting(const RuleTextStore& rules, const std::string& path) {
    RuleTextStore onDisk;
    const RulesFileRead read = readRulesFile(onDisk, path);
    if (read.status == RulesFileStatus::Missing) return true;
    return read.status == RulesFileStatus::Loaded && !sameRuleTexts(onDisk, rules);
}

ExitOutcome saveStateAtExit(AppState& state, SettingsStore& store, const AdapterSetting& adapter,
                            const DataFilePaths& paths) {
    writeText(store, kKeyAdapter, adapter.adapter);
    writeText(store, kKeyAdapterDesc, adapter.description);
    writeFilterSwitch(store, state.capture.filterEnabled.load());
    ExitOutcome outcome;
    outcome.portsWritten = savePortTable(state.ports, paths.ports);
    if (rulesFileNeedsWriting(state.ruleTexts, paths.rules)) outcome.rulesWritten = saveRulesFile(state.ruleTexts, paths.rules);
    releaseRules(state);
    return outcome;
}

}  // namespace corvane

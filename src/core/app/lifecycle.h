#pragma once
// What the desktop program does to the process state at start-up and at exit, apart from its
// windows: flags, the port table, logging options, the filter switch and the rules at start; the
// adapter, the filter switch, the ports file and the rules file at exit.
#include <string>

namespace corvane {

struct AppState;
struct SettingsStore;
struct RuleTextStore;

struct DataFilePaths {
    std::string ports;  // corvane.ports
    std::string rules;  // corvane.rules
};
DataFilePaths dataFilePaths(const std::string& configDirectory);

struct AdapterSetting {
    std::string adapter;      // "Adapter", at most 63 characters
    std::string description;  // "Adapter Desc", at most 127 characters
};
AdapterSetting readAdapterSetting(const SettingsStore& store);

struct StartOutcome {
    // Set when the rules file could not be read as an image or as rule text: why, and where the
    // file was moved so that nothing is written over it ("" when it could not be moved).
    std::string rulesError;
    std::string rulesSetAside;
};
// In this order: stop flag set and remote capture off; the port table emptied, then loaded from
// the ports file or set to its defaults; the logging options (their defaults log to
// currentDirectory); normal capture mode with an empty buffered chain; the filter switch; the rule
// texts from the rules file (an image or rule text, as readRulesFile reads it) or, when there is
// none or it is damaged, the default rules, parsed, and the counters list refilled.
StartOutcome prepareStateAtStart(AppState& state, const SettingsStore& store, const DataFilePaths& paths,
                                 const std::string& currentDirectory);

struct ExitOutcome {
    bool portsWritten = false;
    bool rulesWritten = false;
};
// Writes "Adapter", "Adapter Desc" and "Enable Filter" to the store, then the ports file and the
// rules file, and releases the parsed rules. The store itself is saved by the caller. The rules
// file is left as it is when it already holds these rules (a rule text file keeps its form and
// its comments) or when it cannot be read as rules (it is never written over).
ExitOutcome saveStateAtExit(AppState& state, SettingsStore& store, const AdapterSetting& adapter,
                            const DataFilePaths& paths);

// True when the file at path is missing or holds other rules than these; false also when it cannot
// be read as rules.
bool rulesFileNeedsWriting(const RuleTextStore& rules, const std::string& path);

// The 4-byte "Enable Filter" block: filterEnabled, little-endian.
bool readFilterSwitch(const SettingsStore& store, int& filterEnabled);
void writeFilterSwitch(SettingsStore& store, int filterEnabled);

}  // namespace corvane

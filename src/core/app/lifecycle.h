#pragma once
// What the desktop program does to the process state at start-up and at exit, apart from its
// windows: flags, the port table, logging options, the filter switch and the rules at start; the
// adapter, the filter switch, the ports file and the rules file at exit.
#include <string>

namespace corvane {

struct AppState;
struct SettingsStore;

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

// In this order: stop flag set and remote capture off; the port table emptied, then loaded from
// the ports file or set to its defaults; the logging options (their defaults log to
// currentDirectory); normal capture mode with an empty buffered chain; the filter switch; the rule
// texts from the rules file or the default rules, parsed, and the counters list refilled.
void prepareStateAtStart(AppState& state, const SettingsStore& store, const DataFilePaths& paths,
                         const std::string& currentDirectory);

struct ExitOutcome {
    bool portsWritten = false;
    bool rulesWritten = false;
};
// Writes "Adapter", "Adapter Desc" and "Enable Filter" to the store, then the ports file and the
// rules file, and releases the parsed rules. The store itself is saved by the caller.
ExitOutcome saveStateAtExit(AppState& state, SettingsStore& store, const AdapterSetting& adapter,
                            const DataFilePaths& paths);

// The 4-byte "Enable Filter" block: filterEnabled, little-endian.
bool readFilterSwitch(const SettingsStore& store, int& filterEnabled);
void writeFilterSwitch(SettingsStore& store, int filterEnabled);

}  // namespace corvane

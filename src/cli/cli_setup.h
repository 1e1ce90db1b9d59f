#pragma once
// Shared set-up steps of the corvane-cli commands.
#include <optional>
#include <string>

#include "cli/args.h"
#include "cli/cli_frontend.h"
#include "app_state.h"

namespace corvane::cli {

// Front end, local clock, and the service-port table (the ports file of the config directory, or
// the default table).
void initState(AppState& state, CliFrontEnd& frontEnd);

// --rules FILE (or the config directory's rules file, or the default rules): fills the rule text
// store and builds the rule set. False with a message on a file that cannot be read.
bool setupRules(AppState& state, const Args& args, std::string& error);

// --log-dir, --log-format, --log-max-mb: the logging options for log rules.
bool setupLog(AppState& state, const Args& args, std::string& error);

// What an import or capture matches against: the rules (setupRules) when the filter is on or the
// counters table is shown (they are parsed with the filter off too, as the desktop program parses
// them at start-up, so the table shows the counter rules' labels either way), and the logging
// options (setupLog) when the filter is on.
bool setupMatching(AppState& state, const Args& args, bool filter, bool countersTable, std::string& error);

// --table alerts|counters|arp, alerts when not given; nothing for any other value (kBadTableText).
std::optional<std::string> tableOption(const Args& args);
inline constexpr const char* kBadTableText = "--table must be alerts, counters or arp";

// Imports a capture file into the packet list with the filter off, or with it on when filter is
// set (as live frames are matched). Session files, and pcap/pcapng files by extension; only
// regular files are read. stoppedEarly (when given) says whether a damaged record or a read error
// ended the import before the file's end; where and why is already on stderr then.
bool importCaptureFile(AppState& state, const std::string& path, bool filter, std::string& error,
                       bool* stoppedEarly = nullptr);

// The tables of `list --table`, one row a line, cells joined by a tab.
void appendAlertsTable(const AppState& state, std::string& out);
void appendAlertRow(const AppState& state, std::size_t row, std::string& out);
// Row i as the JSON object of an alert (--json): the same object a JSON Lines log holds, with the
// row's message as the signature (a row does not keep its rule's counter id).
void appendAlertRowJson(const AppState& state, std::size_t row, bool frameBytes, std::string& out);
// How list and capture print rows: tab-separated cells, or JSON Lines.
struct RowPrinter {
    bool json = false;
    bool frameBytes = false;
    void append(const AppState& state, std::size_t row, std::string& out) const {
        if (json) appendAlertRowJson(state, row, frameBytes, out);
        else appendAlertRow(state, row, out);
    }
};
void appendCountersTable(const AppState& state, std::string& out);
void appendArpTable(const AppState& state, std::string& out);

// Writes out to stdout; false on a write error.
bool writeStdout(const std::string& out);

}  // namespace corvane::cli

#include <cstdio>

#include "cli/cli_setup.h"
#include "cli/commands.h"
#include "capture/address_resolution.h"
#include "capture/display_filter.h"
#include "files/log_file.h"
#include "platform/name_service.h"

namespace corvane::cli {

namespace {
constexpr const char* kUsage =
    "list FILE [--filter] [--rules FILE] [--table alerts|counters|arp] [--log-dir DIR] "
    "[--log-format binary|hex|xml|json] [--log-max-mb N] [--log-frame-bytes] [--syslog] [--resolve] [--show EXPR] "
    "[--json]";

// Writes the alerts table in pieces, so a large list never needs one huge text; with a display
// filter, only the rows it shows.
bool writeAlerts(const AppState& state, const DisplayFilter* show, const RowPrinter& printer) {
    std::string out;
    out.reserve(1 << 20);
    const std::size_t rows = state.packets.size();
    for (std::size_t i = 0; i < rows; ++i) {
        if (show && !displayFilterMatches(*show, state.packets, i)) continue;
        printer.append(state, i, out);
        if (out.size() >= (1 << 20) - 4096) {
            if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size()) return false;
            out.clear();
        }
    }
    return writeStdout(out);
}
}  // namespace

int cmdList(int argc, char** argv) {
    std::string error;
    auto args = parseArgs(argc, argv, 2,
                          {{"--rules", "--table", "--log-dir", "--log-format", "--log-max-mb", "--show"}, {"--filter", "--verbose", "--resolve", "--json", "--log-frame-bytes", "--syslog"}},
                          error);
    if (!args) return usageError(error, kUsage);
    if (args->positional.size() != 1) return usageError("list needs exactly one FILE", kUsage);
    const auto tableGiven = tableOption(*args);
    if (!tableGiven) return usageError(kBadTableText, kUsage);
    const std::string& table = *tableGiven;
    if (args->has("--json") && table != "alerts") return usageError("--json applies to the alerts table", kUsage);

    AppState state;
    CliFrontEnd frontEnd;
    frontEnd.verbose = args->has("--verbose");
    initState(state, frontEnd);
    const bool filter = args->has("--filter");
    if (!setupMatching(state, *args, filter, table == "counters", error)) return failure(error);
    // The display filter of the window's list: it shows rows of the alerts table and changes
    // nothing else. Variables in it come from the rule texts, loaded here unless matching has.
    std::optional<DisplayFilter> show;
    if (const auto expression = args->value("--show")) {
        if (table != "alerts") return usageError("--show applies to the alerts table", kUsage);
        if (expression->find('$') != std::string::npos && !filter && !setupRules(state, *args, error))
            return failure(error);
        DisplayFilterParse parsed = parseDisplayFilter(*expression, &state.ruleTexts);
        if (!parsed.filter) return usageError("--show: " + parsed.error, kUsage);
        show = std::move(parsed.filter);
    }
    bool stoppedEarly = false;
    const bool imported = importCaptureFile(state, args->positional[0], filter, error, &stoppedEarly);
    // The log's error was shown once when its write failed; the import stopped there.
    const bool logFailed = state.log.writeFailed.load();
    if (filter) closeLog(state);
    if (imported && args->has("--resolve")) {
        // The same job as the desktop's Resolve IPs: the rows then print with the names found.
        ProgressJob job;
        ResolveHooks hooks;
        hooks.reverse = [](std::uint32_t address) { return reverseName(address); };
        resolveAddresses(state, job, hooks);
    }
    frontEnd.flush();
    if (!imported) return failure(error);

    bool written;
    if (table == "alerts") {
        RowPrinter printer;
        printer.json = args->has("--json");
        printer.frameBytes = args->has("--log-frame-bytes");
        written = writeAlerts(state, show ? &*show : nullptr, printer);
    } else {
        std::string out;
        if (table == "counters") appendCountersTable(state, out);
        else appendArpTable(state, out);
        written = writeStdout(out);
    }
    if (!written) return failure("error writing to standard output");
    // What was read is listed; a damaged file still fails, as stderr has said where and why.
    return stoppedEarly || logFailed ? 1 : 0;
}

}  // namespace corvane::cli

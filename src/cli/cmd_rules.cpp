/*
 * Loads the rules without any capture file and prints the trace text gathered while they were
 * parsed.
 */
#include <string>

#include "cli/args.h"
#include "cli/cli_setup.h"
#include "cli/commands.h"
#include "rules/trace.h"

namespace corvane::cli {

namespace {
constexpr const char* kUsage = "rules [--rules FILE] --trace";
}

// Parses the rules (as `list --filter` would) with the trace open, and prints the trace text.
int cmdRules(int argc, char** argv) {
    std::string error;
    auto args = parseArgs(argc, argv, 2, {{"--rules"}, {"--trace"}}, error);
    if (!args) return usageError(error, kUsage);
    if (!args->positional.empty()) return usageError("rules takes no file argument; use --rules FILE", kUsage);

    AppState state;
    CliFrontEnd frontEnd;
    initState(state, frontEnd);
    std::string traceText;
    // The sink has to be in place before setupRules, as it only collects text sent while it is
    // set.
    if (args->has("--trace")) setTraceSink([&traceText](std::string_view text) { traceText.append(text); });
    const bool ready = setupRules(state, *args, error);
    // Removed before the result is tested, so neither path leaves a sink that refers to the local
    // traceText.
    setTraceSink({});
    frontEnd.flush();
    if (!ready) return failure(error);
    if (!writeStdout(traceText)) return failure("error writing to standard output");
    return 0;
}

}  // namespace corvane::cli

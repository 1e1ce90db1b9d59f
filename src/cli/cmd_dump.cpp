/*
 * Imports a capture file into a fresh AppState and writes its packet list as text, to a named file
 * or to standard output. A file that breaks off partway is still dumped as far as it was read, but
 * the exit status is then 1.
 */
#include <cstdio>

#include "cli/args.h"
#include "cli/cli_setup.h"
#include "cli/commands.h"
#include "files/text_dump.h"

namespace corvane::cli {

namespace {
constexpr const char* kUsage = "dump FILE OUT.txt (OUT - for standard output)";
}

int cmdDump(int argc, char** argv) {
    std::string error;
    auto args = parseArgs(argc, argv, 2, {{}, {"--verbose"}}, error);
    if (!args) return usageError(error, kUsage);
    if (args->positional.size() != 2) return usageError("dump needs FILE and OUT", kUsage);

    AppState state;
    CliFrontEnd frontEnd;
    frontEnd.verbose = args->has("--verbose");
    initState(state, frontEnd);
    bool stoppedEarly = false;
    const bool imported = importCaptureFile(state, args->positional[0], false, error, &stoppedEarly);
    // Flushed before the result is looked at, so that pending messages come out on failure too.
    frontEnd.flush();
    if (!imported) return failure(error);

    ProgressJob job;
    const std::string& out = args->positional[1];
    if (out == "-") {
        // Output is buffered, so a write error may show only at the flush; success is claimed
        // after both.
        if (!dumpPacketListTo(state, job, stdout) || std::fflush(stdout) != 0)
            return failure("error writing to standard output");
        frontEnd.status(1, "Dump complete!");
        return stoppedEarly ? 1 : 0;
    }
    job.fileName = out;
    if (!dumpPacketList(state, job)) return failure("cannot create or write " + out);
    // The rows read are dumped; a damaged file still fails, as stderr has said where and why.
    return stoppedEarly ? 1 : 0;
}

}  // namespace corvane::cli

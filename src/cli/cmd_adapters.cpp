/*
 * Prints the adapters as tab-separated rows on stdout, built whole in one string first, so a
 * failed listing writes no rows.
 */
#include "cli/args.h"
#include "cli/cli_setup.h"
#include "cli/commands.h"
#include "platform/adapters.h"

namespace corvane::cli {

// One adapter a line: name, description, medium, address, maximum frame size, link speed.
int cmdAdapters(int argc, char** argv) {
    constexpr const char* kUsage = "adapters";
    std::string error;
    auto args = parseArgs(argc, argv, 2, {{}, {}}, error);
    if (!args) return usageError(error, kUsage);
    if (!args->positional.empty()) return usageError("adapters takes no arguments", kUsage);
    const auto adapters = listAdapters(error);
    // Failure is told by the error text, not by an empty list, which simply gives no rows.
    if (!error.empty()) return failure(error);
    std::string out;
    for (const AdapterInfo& a : adapters) {
        const AdapterProperties p = adapterProperties(a.name);
        for (const std::string* cell : {&a.name, &a.description, &p.medium, &p.address, &p.maxFrameSize, &p.linkSpeed}) {
            // Compares addresses, not text: the tab is left out only before the name, and an empty
            // cell still keeps its column.
            if (cell != &a.name) out.push_back('\t');
            out += *cell;
        }
        out.push_back('\n');
    }
    if (!writeStdout(out)) return failure("error writing to standard output");
    return 0;
}

}  // namespace corvane::cli

#include "cli/args.h"
#include "cli/commands.h"

namespace corvane::cli {

int cmdDump(int, char**) { return failure("dump: not available yet"); }

}  // namespace corvane::cli

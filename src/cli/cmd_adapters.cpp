#include "cli/args.h"
#include "cli/commands.h"

namespace corvane::cli {

int cmdAdapters(int, char**) { return failure("adapters: not available yet"); }

}  // namespace corvane::cli

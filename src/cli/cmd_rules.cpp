#include "cli/args.h"
#include "cli/commands.h"

namespace corvane::cli {

int cmdRules(int, char**) { return failure("rules: not available yet"); }

}  // namespace corvane::cli

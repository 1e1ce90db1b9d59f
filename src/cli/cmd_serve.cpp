#include "cli/args.h"
#include "cli/commands.h"

namespace corvane::cli {

int cmdServe(int, char**) { return failure("serve: not available yet"); }

}  // namespace corvane::cli

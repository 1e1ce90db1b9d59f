#include "cli/args.h"
#include "cli/commands.h"

namespace corvane::cli {

int cmdRemote(int, char**) { return failure("remote: not available yet"); }

}  // namespace corvane::cli

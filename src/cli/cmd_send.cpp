#include "cli/args.h"
#include "cli/commands.h"

namespace corvane::cli {

int cmdSend(int, char**) { return failure("send: not available yet"); }

}  // namespace corvane::cli

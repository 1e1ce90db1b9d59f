#include "cli/args.h"
#include "cli/commands.h"

namespace corvane::cli {

int cmdCapture(int, char**) { return failure("capture: not available yet"); }

}  // namespace corvane::cli

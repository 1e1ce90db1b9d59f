#include "cli/args.h"
#include "cli/commands.h"

namespace corvane::cli {

int cmdDecode(int, char**) { return failure("decode: not available yet"); }

}  // namespace corvane::cli

#include "cli/args.h"
#include "cli/commands.h"

namespace corvane::cli {

int cmdConvert(int, char**) { return failure("convert: not available yet"); }

}  // namespace corvane::cli

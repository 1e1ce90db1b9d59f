#include "cli/cli_setup.h"

namespace corvane::cli {

bool setupLog(AppState&, const Args&, std::string&) { return true; }

}  // namespace corvane::cli

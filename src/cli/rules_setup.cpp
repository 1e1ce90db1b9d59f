#include "cli/cli_setup.h"

namespace corvane::cli {

bool setupRules(AppState&, const Args&, std::string&) { return true; }
void appendCountersTable(const AppState&, std::string&) {}
void appendArpTable(const AppState&, std::string&) {}

}  // namespace corvane::cli

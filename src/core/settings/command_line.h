#pragma once
// The file named on the command line, imported as a session file at start-up.
#include <optional>
#include <string>

namespace corvane {

// The first argument after the program name that is neither empty nor an option (beginning with
// "-"); none when there is no such argument. A front end calls this after its toolkit has taken
// its own options out of argv.
std::optional<std::string> commandLineFileArgument(int argc, const char* const* argv);

}  // namespace corvane

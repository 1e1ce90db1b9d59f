#include "settings/command_line.h"

namespace corvane {

std::optional<std::string> commandLineFileArgument(int argc, const char* const* argv) {
    if (!argv) return std::nullopt;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (arg && arg[0] != '\0' && arg[0] != '-') return std::string(arg);
    }
    return std::nullopt;
}

}  // namespace corvane

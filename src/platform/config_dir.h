#pragma once
// The config directory: $CORVANE_HOME, else $XDG_CONFIG_HOME/corvane, else ~/.config/corvane.
// It holds Corvane.ini, corvane.ports and corvane.rules.
#include <string>

namespace corvane {

std::string configDirectory();
// configDirectory() followed by "/" and name.
std::string configPath(const std::string& name);
// Creates the config directory (mode 0700) when it is missing; false when that fails.
bool ensureConfigDirectory();

}  // namespace corvane

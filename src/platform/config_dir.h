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
// A warning when others than the user could change what the config directory holds (settings,
// rules, the key of the stored passwords): it belongs to another user, or its group or others
// may write to it. Empty when it is the user's own, or missing.
std::string configDirectoryWarning();

}  // namespace corvane

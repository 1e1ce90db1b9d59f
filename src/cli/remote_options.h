#pragma once
// What `serve` and `remote` share: the password from --password-file or the settings, and the port.
#include <cstdint>
#include <optional>
#include <string>

#include "cli/args.h"
#include "settings/settings_keys.h"
#include "settings/settings_store.h"

namespace corvane::cli {

// The password: the first line of --password-file (its line end dropped), else the protected
// setting. Passwords are never taken from the command line. The file must be a regular file or a
// pipe, and its first line end must come within 4096 bytes. Nothing, with error set, when the file
// cannot be read, the password is longer than the 31 characters the windows hold, or the setting
// cannot be opened.
std::optional<std::string> remotePassword(const Args& args, const SettingsStore& settings, const TextKey& key,
                                          std::string& error);

// --port (1..65535), 7035 without it; nothing on a bad value.
std::optional<std::uint16_t> remotePortOption(const Args& args);

// Corvane.ini of the config directory (an empty store when there is none).
SettingsStore loadRemoteSettings();

}  // namespace corvane::cli

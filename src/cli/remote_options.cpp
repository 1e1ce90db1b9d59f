#include "cli/remote_options.h"

#include <fstream>

#include "platform/config_dir.h"
#include "platform/secret_store.h"
#include "remote/remote_protocol.h"

namespace corvane::cli {

std::optional<std::string> remotePassword(const Args& args, const SettingsStore& settings, const TextKey& key,
                                          std::string& error) {
    std::optional<std::string> password;
    if (const auto file = args.value("--password-file")) {
        std::ifstream in(*file, std::ios::binary);
        if (!in) {
            error = "cannot read the password file " + *file;
            return std::nullopt;
        }
        std::string line;
        std::getline(in, line);
        if (line.ends_with('\r')) line.pop_back();
        password = std::move(line);
    } else {
        password = readSecretSetting(settings, key, error);
        if (!password) {
            error = "the \"" + std::string(key.key) + "\" setting cannot be read: " + error;
            return std::nullopt;
        }
    }
    if (password->size() > key.longest) {
        error = "the password is longer than " + std::to_string(key.longest) + " characters";
        return std::nullopt;
    }
    return password;
}

std::optional<std::uint16_t> remotePortOption(const Args& args) {
    const auto text = args.value("--port");
    if (!text) return kRemotePort;
    const auto v = parseNumber(*text);
    if (!v || *v < 1 || *v > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(*v);
}

SettingsStore loadRemoteSettings() { return loadSettings(configPath("Corvane.ini")); }

}  // namespace corvane::cli

#include "cli/remote_options.h"

#include <unistd.h>

#include "platform/bounded_read.h"
#include "platform/config_dir.h"
#include "platform/secret_store.h"
#include "remote/remote_protocol.h"

namespace corvane::cli {

std::optional<std::string> remotePassword(const Args& args, const SettingsStore& settings, const TextKey& key,
                                          std::string& error) {
    std::optional<std::string> password;
    if (const auto file = args.value("--password-file")) {
        // A regular file, or a pipe as <(command) gives; read with a small bound, so a link to
        // /dev/zero or an endless pipe is refused instead of read forever.
        std::string why;
        const int fd = openBoundedInput(*file, InputKinds::RegularFileOrPipe, why);
        if (fd < 0) {
            error = "cannot read the password file " + why;
            return std::nullopt;
        }
        LineRead read = readFirstLine(fd);
        ::close(fd);
        if (!read.ok) {
            error = "cannot read the password file " + *file + ": " + read.error;
            return std::nullopt;
        }
        password = std::move(read.line);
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

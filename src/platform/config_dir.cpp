#include "platform/config_dir.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace corvane {

std::string configDirectory() {
    if (const char* home = std::getenv("CORVANE_HOME"); home && *home) return home;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return std::string(xdg) + "/corvane";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        if (const passwd* pw = getpwuid(getuid())) home = pw->pw_dir;
    }
    return std::string(home ? home : ".") + "/.config/corvane";
}

std::string configPath(const std::string& name) { return configDirectory() + "/" + name; }

bool ensureConfigDirectory() {
    const std::string dir = configDirectory();
    // Make each missing parent in turn, as mkdir -p does (a relative path's first part too).
    for (std::size_t pos = 0; pos != std::string::npos;) {
        pos = dir.find('/', pos + 1);
        const std::string part = dir.substr(0, pos);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat st{};
    return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string configDirectoryWarning() {
    const std::string dir = configDirectory();
    struct stat st{};
    if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
    const std::string what = "The config directory " + dir;
    if (st.st_uid != geteuid())
        return what + " belongs to another user, who can change the settings, rules and keys it holds.";
    if (st.st_mode & 022)
        return what + " can be written by other users, who could change the settings, rules and keys it holds." +
               " Make it private: chmod 700 " + dir;
    return {};
}

}  // namespace corvane

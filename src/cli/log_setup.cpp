#include <unistd.h>

#include <climits>

#include "cli/cli_setup.h"
#include "files/log_state.h"
#include "platform/config_dir.h"
#include "platform/system_log.h"
#include "settings/settings_store.h"

namespace corvane::cli {

namespace {
std::string currentDirectory() {
    char buf[PATH_MAX];
    return getcwd(buf, sizeof buf) ? std::string(buf) : std::string(".");
}
}  // namespace

// The stored logging options (or their defaults), with each option given on the command line in
// place of its stored value.
bool setupLog(AppState& state, const Args& args, std::string& error) {
    LoggingOptions options = readLoggingOptions(loadSettings(configPath("Corvane.ini")), currentDirectory());
    if (auto dir = args.value("--log-dir")) {
        if (dir->empty() || dir->size() > kLogDirectoryMax) {
            error = "--log-dir must name a directory of at most 258 characters";
            return false;
        }
        options.directory = *dir;
    }
    if (auto format = args.value("--log-format")) {
        if (*format == "binary") options.format = LogFormat::Binary;
        else if (*format == "hex") options.format = LogFormat::HexDump;
        else if (*format == "xml") options.format = LogFormat::Xml;
        else if (*format == "json") options.format = LogFormat::JsonLines;
        else {
            error = "--log-format must be binary, hex, xml or json";
            return false;
        }
    }
    if (auto mb = args.value("--log-max-mb")) {
        const auto n = parseNumber(*mb);
        if (!n || *n > UINT32_MAX) {
            error = "--log-max-mb must be a number from 0 to 4294967295";
            return false;
        }
        options.maxFileSizeMb = static_cast<std::uint32_t>(*n);
    }
    if (args.has("--log-frame-bytes")) options.frameBytes = true;
    if (args.has("--syslog")) options.systemLog = true;
    if (options.systemLog) installSystemLog(state.log);
    setLoggingOptions(state.log, options);
    return true;
}

}  // namespace corvane::cli

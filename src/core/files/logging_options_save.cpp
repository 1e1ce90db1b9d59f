#include "files/logging_options_save.h"

#include <filesystem>
#include <system_error>

#include "settings/settings_store.h"

namespace corvane {

LoggingOptions loggingOptionsFromDialog(std::string_view directory, std::uint32_t sizeMb, int formatIndex) {
    LoggingOptions o;
    o.directory = cutText(directory, kLogDirectoryMax);
    o.maxFileSizeMb = sizeMb;
    o.format = formatIndex == 1 ? LogFormat::HexDump : formatIndex == 2 ? LogFormat::Xml : LogFormat::Binary;
    return o;
}

bool isLogDirectory(const std::string& directory) {
    if (directory.empty()) return false;
    std::error_code ec;
    return std::filesystem::is_directory(directory, ec);
}

LoggingSaveResult saveLoggingOptions(LogState& log, SettingsStore& settings, const LoggingOptions& options) {
    setLoggingOptions(log, options);
    if (!isLogDirectory(options.directory)) return LoggingSaveResult::InvalidDirectory;
    writeLoggingOptions(settings, options);
    return LoggingSaveResult::Stored;
}

}  // namespace corvane

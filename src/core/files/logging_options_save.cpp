/*
 * Builds logging options from the dialog's values, puts them in force and stores them. The live
 * log is updated before the directory is checked, so only the stored record depends on that check.
 */
#include "files/logging_options_save.h"

#include <filesystem>
#include <system_error>

#include "settings/settings_store.h"

namespace corvane {

LoggingOptions loggingOptionsFromDialog(std::string_view directory, std::uint32_t sizeMb, int formatIndex,
                                        bool frameBytes, bool systemLog) {
    LoggingOptions o;
    // The same limit as in encodeLoggingOptions, so the directory in force and the stored one
    // agree.
    o.directory = cutText(directory, kLogDirectoryMax);
    o.maxFileSizeMb = sizeMb;
    switch (formatIndex) {
        case 1: o.format = LogFormat::HexDump; break;
        case 2: o.format = LogFormat::Xml; break;
        case 3: o.format = LogFormat::JsonLines; break;
        default: o.format = LogFormat::Binary; break;
    }
    o.frameBytes = frameBytes;
    o.systemLog = systemLog;
    return o;
}

bool isLogDirectory(const std::string& directory) {
    if (directory.empty()) return false;
    std::error_code ec;
    // With the error code overload, a path that cannot be looked up gives false instead of
    // throwing.
    return std::filesystem::is_directory(directory, ec);
}

LoggingSaveResult saveLoggingOptions(LogState& log, SettingsStore& settings, const LoggingOptions& options) {
    setLoggingOptions(log, options);
    if (!isLogDirectory(options.directory)) return LoggingSaveResult::InvalidDirectory;
    writeLoggingOptions(settings, options);
    return LoggingSaveResult::Stored;
}

}  // namespace corvane

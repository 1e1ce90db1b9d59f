#pragma once
// "Save" of the Logging Options dialog: the values take effect at once, and the record is stored
// only when the directory is an existing directory.
#include <cstdint>
#include <string>
#include <string_view>

#include "files/log_state.h"

namespace corvane {

struct SettingsStore;

inline constexpr std::uint32_t kLogSizeMinMb = 1;
inline constexpr std::uint32_t kLogSizeMaxMb = 2048;
inline constexpr std::string_view kLoggingOptionsCaption = "Packet Capture";
inline constexpr std::string_view kLogDirectoryInvalidMessage =
    "Final directory does not appear to be valid. Please re-enter directory name.";

// The dialog's values as options: the directory cut to 258 characters, the size in megabytes,
// the selected list index as the format (an index outside the list gives Binary), and the two
// check boxes.
LoggingOptions loggingOptionsFromDialog(std::string_view directory, std::uint32_t sizeMb, int formatIndex,
                                        bool frameBytes = false, bool systemLog = false);

// True when the text names an existing directory (a file of that name is not one).
bool isLogDirectory(const std::string& directory);

enum class LoggingSaveResult { Stored, InvalidDirectory };
// Puts the options in force in the live log, then stores the record in the settings when the
// directory is valid. With an invalid directory the options stay in force for this run (the
// next log file fails to open and says so) but nothing is stored, and the dialog stays open.
LoggingSaveResult saveLoggingOptions(LogState& log, SettingsStore& settings, const LoggingOptions& options);

}  // namespace corvane

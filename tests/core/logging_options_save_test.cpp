// "Save" of the Logging Options dialog: the dialog's values, the directory check, what is stored.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "files/log_state.h"
#include "files/logging_options_save.h"
#include "files_test_support.h"
#include "settings/settings_keys.h"
#include "settings/settings_store.h"

namespace corvane {
namespace {

// Indexes 0 to 3 choose a format; an index outside them, such as 4 or -1, gives Binary, the same
// as index 0, and is not refused.
TEST(LoggingOptionsSave, DialogValues) {
    struct Case {
        int index;
        LogFormat format;
    } cases[] = {{0, LogFormat::Binary}, {1, LogFormat::HexDump}, {2, LogFormat::Xml}, {3, LogFormat::JsonLines}, {4, LogFormat::Binary},
                  {-1, LogFormat::Binary}};
    for (const Case& c : cases) EXPECT_EQ(loggingOptionsFromDialog("/tmp", 5, c.index).format, c.format) << c.index;
    // The directory is cut to kLogDirectoryMax characters, so the 300 given here must not be fewer
    // than that limit.
    const LoggingOptions o = loggingOptionsFromDialog(std::string(300, 'd'), 0, 2);
    EXPECT_EQ(o.directory, std::string(kLogDirectoryMax, 'd'));
    EXPECT_EQ(o.maxFileSizeMb, 0u);  // kept as given; the log uses 1 when it opens a file
}

TEST(LoggingOptionsSave, StoredOnlyWithAnExistingDirectory) {
    const testing_files::ScratchDir scratch;
    const std::filesystem::path& dir = scratch.path;
    const auto file = dir / "a-file";
    std::ofstream(file) << "x";
    struct Case {
        std::string directory;
        LoggingSaveResult result;
    } cases[] = {
        {dir.string(), LoggingSaveResult::Stored},
        {(dir / "missing").string(), LoggingSaveResult::InvalidDirectory},
        {file.string(), LoggingSaveResult::InvalidDirectory},
        {"", LoggingSaveResult::InvalidDirectory},
    };
    // Each case gets a new store and log, so a block stored by an earlier case cannot make a later
    // one look stored.
    for (const Case& c : cases) {
        SettingsStore settings;
        LogState log;
        // Index 1 and 64 MB are within range, so the directory alone decides whether the options
        // are stored.
        const LoggingOptions wanted = loggingOptionsFromDialog(c.directory, 64, 1);
        EXPECT_EQ(saveLoggingOptions(log, settings, wanted), c.result) << c.directory;
        // In force at once either way.
        EXPECT_EQ(loggingOptions(log), wanted);
        const bool stored = c.result == LoggingSaveResult::Stored;
        EXPECT_EQ(readBlock(settings, kKeyLoggingOptions).has_value(), stored) << c.directory;
        if (stored) {
            // A directory other than the saved one is passed in, so equality shows that the
            // directory was read from the stored block.
            EXPECT_EQ(readLoggingOptions(settings, "elsewhere"), wanted);
        }
    }
}

}  // namespace
}  // namespace corvane

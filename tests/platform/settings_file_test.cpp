#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/config_dir.h"
#include "settings/settings_keys.h"
#include "settings/settings_store.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1); else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1); else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(ConfigDirectoryLookup, CorvaneHomeThenXdgThenHome) {
    ScopedEnv home("HOME", "/home/someone");
    {
        ScopedEnv corvane("CORVANE_HOME", "/tmp/corvane-here");
        ScopedEnv xdg("XDG_CONFIG_HOME", "/tmp/xdg");
        EXPECT_EQ(configDirectory(), "/tmp/corvane-here");
        EXPECT_EQ(configPath("Corvane.ini"), "/tmp/corvane-here/Corvane.ini");
    }
    {
        ScopedEnv corvane("CORVANE_HOME", "");
        ScopedEnv xdg("XDG_CONFIG_HOME", "/tmp/xdg");
        EXPECT_EQ(configDirectory(), "/tmp/xdg/corvane");
    }
    ScopedEnv corvane("CORVANE_HOME", nullptr);
    ScopedEnv xdg("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(configDirectory(), "/home/someone/.config/corvane");
}

TEST(SettingsFileOnDisk, FreshNestedDirectoryAndPrivateMode) {
    const fs::path base = fs::temp_directory_path() / ("settings-cfg-" + std::to_string(getpid()));
    fs::remove_all(base);
    const fs::path dir = base / "a" / "b";
    ScopedEnv corvane("CORVANE_HOME", dir.c_str());

    EXPECT_FALSE(saveSettings(SettingsStore{}, configPath("Corvane.ini")));  // no directory yet
    ASSERT_TRUE(ensureConfigDirectory());
    struct stat st{};
    ASSERT_EQ(stat(dir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    SettingsStore store = loadSettings(configPath("Corvane.ini"));
    ASSERT_TRUE(writeText(store, kKeyAdapter, "veth0"));
    ASSERT_TRUE(saveSettings(store, configPath("Corvane.ini")));
    // A private file keeps its mode when it is replaced.
    fs::permissions(configPath("Corvane.ini"), fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(saveSettings(store, configPath("Corvane.ini")));
    EXPECT_EQ(fs::status(configPath("Corvane.ini")).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(readText(loadSettings(configPath("Corvane.ini")), kKeyAdapter), "veth0");
    fs::remove_all(base);
}

TEST(SettingsFileOnDisk, RelativeConfigDirectoryIsCreatedPartByPart) {
    const fs::path base = fs::temp_directory_path() / ("settings-rel-" + std::to_string(getpid()));
    fs::remove_all(base);
    fs::create_directories(base);
    const fs::path before = fs::current_path();
    fs::current_path(base);
    {
        ScopedEnv corvane("CORVANE_HOME", "r/cfg");  // a one-letter first part
        EXPECT_TRUE(ensureConfigDirectory());
    }
    fs::current_path(before);
    EXPECT_TRUE(fs::is_directory(base / "r" / "cfg"));
    fs::remove_all(base);
}

}  // namespace
}  // namespace corvane

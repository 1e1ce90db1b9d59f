#include "platform/secret_store.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <random>

#include "settings/settings_keys.h"
#include "settings/settings_store.h"

namespace corvane {
namespace {

// A config directory of the test's own, through CORVANE_HOME, put back afterwards.
struct SecretStoreTest : ::testing::Test {
    SecretStoreTest() {
        std::random_device rd;
        dir = std::filesystem::temp_directory_path() / ("secret-store-" + std::to_string(rd()));
        if (const char* old = std::getenv("CORVANE_HOME")) saved = old;
        ::setenv("CORVANE_HOME", (dir / "conf").c_str(), 1);
    }
    ~SecretStoreTest() override {
        if (saved)
            ::setenv("CORVANE_HOME", saved->c_str(), 1);
        else
            ::unsetenv("CORVANE_HOME");
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path keyFile() const { return dir / "conf" / std::string(kSecretKeyFileName); }

    std::filesystem::path dir;
    std::optional<std::string> saved;
    std::string error;
};

TEST_F(SecretStoreTest, ProtectedValueRoundTripsUnderAPrivateKeyFile) {
    const auto stored = protectSecret("pass word!", error);
    ASSERT_TRUE(stored) << error;
    EXPECT_TRUE(isProtectedValue(*stored));
    EXPECT_EQ(stored->find("pass"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(keyFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);
    EXPECT_EQ(revealSecret(*stored, error), "pass word!");
    // Each protection takes a new nonce, and the key file made first is kept.
    EXPECT_NE(protectSecret("pass word!", error), stored);
    EXPECT_EQ(revealSecret(*stored, error), "pass word!");
}

TEST_F(SecretStoreTest, PlainValuesAreReadAsTheyStand) {
    EXPECT_EQ(revealSecret("old plain password", error), "old plain password");
    EXPECT_EQ(revealSecret("", error), "");
    EXPECT_FALSE(std::filesystem::exists(keyFile()));
}

TEST_F(SecretStoreTest, ValuesThatDoNotOpenAreErrors) {
    const auto stored = protectSecret("secret", error);
    ASSERT_TRUE(stored);
    std::string damaged = *stored;
    const std::size_t at = kProtectedPrefix.size() + 10;
    damaged[at] = damaged[at] == 'A' ? 'B' : 'A';
    for (const std::string& bad : {damaged, std::string(kProtectedPrefix) + "!!!", std::string(kProtectedPrefix)}) {
        error.clear();
        EXPECT_FALSE(revealSecret(bad, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
    // Another user's key (or a new one) does not open it.
    std::filesystem::remove(keyFile());
    ASSERT_TRUE(protectSecret("x", error));
    EXPECT_FALSE(revealSecret(*stored, error));
    // A key file that others may read is refused.
    std::filesystem::permissions(keyFile(), std::filesystem::perms(0644));
    EXPECT_FALSE(protectSecret("x", error));
    EXPECT_NE(error.find("0600"), std::string::npos);
}

// What stands at the key file's name and is no key file is refused at once: a named pipe is not
// waited on, a link is not followed (not even to /dev/zero), and nothing is read from a directory.
TEST_F(SecretStoreTest, AKeyFileThatIsNoFileIsRefusedAtOnce) {
    const auto stored = protectSecret("secret", error);
    ASSERT_TRUE(stored) << error;
    const std::filesystem::path key = keyFile();
    struct Case {
        const char* name;
        void (*plant)(const std::filesystem::path&);
    } const cases[] = {
        {"named pipe", [](const std::filesystem::path& p) { ::mkfifo(p.c_str(), 0600); }},
        {"link to /dev/zero", [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); }},
        {"directory", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(key);
        c.plant(key);
        auto reveal = std::async(std::launch::async, [&stored] {
            std::string why;
            return revealSecret(*stored, why).has_value() ? std::string("opened") : why;
        });
        if (reveal.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ::close(::open(key.c_str(), O_WRONLY | O_NONBLOCK));  // let it go
            ADD_FAILURE() << "reading the key file did not end";
            continue;
        }
        const std::string why = reveal.get();
        EXPECT_NE(why, "opened");
        EXPECT_EQ(why.rfind(key.string(), 0), 0u) << why;
    }
}

TEST_F(SecretStoreTest, SettingsKeepTheProtectedFormAndSurviveTheFile) {
    SettingsStore store;
    EXPECT_EQ(readSecretSetting(store, kKeyServerPassword, error), "");
    ASSERT_TRUE(writeSecretSetting(store, kKeyServerPassword, "p4ss", error)) << error;
    const std::string text = settingsText(store);
    EXPECT_EQ(text.find("p4ss"), std::string::npos);
    EXPECT_NE(text.find("Server Password=" + std::string(kProtectedPrefix)), std::string::npos);
    EXPECT_EQ(readSecretSetting(parseSettings(text), kKeyServerPassword, error), "p4ss");

    // A plain value of an older file, longer than the box holds, is read and cut.
    const SettingsStore plain = parseSettings("[Packet Capture]\r\nRemote Password=" + std::string(40, 'z') + "\r\n");
    EXPECT_EQ(readSecretSetting(plain, kKeyRemotePassword, error), std::string(31, 'z'));
}

}  // namespace
}  // namespace corvane

// The single running copy's place: a private directory of the user's per config directory, a lock
// held for the copy's life, and the user id of the process at the other end of a socket.
#include "platform/instance_place.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "platform/config_dir.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

struct InstancePlaceTest : ::testing::Test {
    InstancePlaceTest() {
        std::random_device rd;
        base = fs::temp_directory_path() / ("instance-place-" + std::to_string(rd()));
        fs::create_directories(base);
        fs::permissions(base, fs::perms::owner_all, fs::perm_options::replace);
    }
    ~InstancePlaceTest() override {
        std::error_code ec;
        fs::remove_all(base, ec);
    }
    unsigned mode(const std::string& p) const {
        struct stat st {};
        return ::lstat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : ~0u;
    }
    fs::path base;
    std::string error;
};

TEST_F(InstancePlaceTest, OnePrivateDirectoryPerConfigDirectory) {
    const auto place = instancePlaceUnder(base.string(), "/home/u/.config/corvane", ::geteuid(), error);
    ASSERT_TRUE(place) << error;
    EXPECT_EQ(place->directory.rfind(base.string() + "/corvane-" + std::to_string(::geteuid()) + "-", 0), 0u);
    EXPECT_EQ(place->socket, place->directory + "/corvane.socket");
    EXPECT_EQ(place->lock, place->directory + "/corvane.lock");
    EXPECT_EQ(mode(place->directory), 0700u);
    // The same directory (also written another way) gives the same place, another one another.
    const auto again = instancePlaceUnder(base.string(), "/home/u/.config/./corvane/", ::geteuid(), error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->socket, place->socket);
    const auto other = instancePlaceUnder(base.string(), "/home/u/other", ::geteuid(), error);
    ASSERT_TRUE(other) << error;
    EXPECT_NE(other->directory, place->directory);
}

// A directory at the place that others may enter, that is a link, or that belongs to someone else
// is not used: another user could have put a socket in it.
TEST_F(InstancePlaceTest, ADirectoryOthersCouldUseIsRefused) {
    const std::string config = "/home/u/.config/corvane";
    const auto place = instancePlaceUnder(base.string(), config, ::geteuid(), error);
    ASSERT_TRUE(place) << error;
    const std::string dir = place->directory;
    struct Case {
        const char* name;
        std::function<void()> make;
    } const cases[] = {
        {"others may enter",
         [&] {
             fs::create_directory(dir);
             ::chmod(dir.c_str(), 0777);
         }},
        {"group may enter",
         [&] {
             fs::create_directory(dir);
             ::chmod(dir.c_str(), 0750);
         }},
        {"a link to a private directory",
         [&] {
             fs::create_directory(dir + ".real");
             ::chmod((dir + ".real").c_str(), 0700);
             fs::create_directory_symlink(dir + ".real", dir);
         }},
        {"a file", [&] { std::fclose(std::fopen(dir.c_str(), "w")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::remove_all(dir + ".real");
        c.make();
        EXPECT_FALSE(instancePlaceUnder(base.string(), config, ::geteuid(), error));
        EXPECT_NE(error.find("only this user may enter"), std::string::npos) << error;
    }
    // Another user's directory: as root one is made for nobody; otherwise the place is asked for
    // on behalf of a user id that does not own what this user makes.
    fs::remove_all(dir);
    unsigned asker = ::geteuid() + 1;
    std::string othersDir = base.string() + "/corvane-" + std::to_string(asker) + dir.substr(dir.rfind('-'));
    if (::geteuid() == 0) {
        asker = 0;
        othersDir = dir;
        fs::create_directory(othersDir);
        ::chmod(othersDir.c_str(), 0700);
        ASSERT_EQ(::chown(othersDir.c_str(), 65534, 65534), 0);
    }
    EXPECT_FALSE(instancePlaceUnder(base.string(), config, asker, error));
    EXPECT_NE(error.find(othersDir + ": not a directory of this user's"), std::string::npos) << error;

    // A place too long for a local socket's name.
    EXPECT_FALSE(instancePlaceUnder(base.string() + "/" + std::string(100, 'd'), config, ::geteuid(), error));
    EXPECT_NE(error.find("too long"), std::string::npos) << error;
}

// $XDG_RUNTIME_DIR is used only when it is a private directory of the user's; else /tmp.
TEST_F(InstancePlaceTest, TheRuntimeDirectoryIsUsedOnlyWhenPrivate) {
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    const std::string config = (base / "config").string();
    for (const unsigned runtimeMode : {0700u, 0755u}) {
        SCOPED_TRACE(runtimeMode);
        ::chmod(base.c_str(), runtimeMode);
        ::setenv("XDG_RUNTIME_DIR", base.c_str(), 1);
        const auto place = instancePlace(config, error);
        ASSERT_TRUE(place) << error;
        const std::string expectedBase = runtimeMode == 0700u ? base.string() : std::string("/tmp");
        EXPECT_EQ(place->directory.rfind(expectedBase + "/corvane-", 0), 0u) << place->directory;
        if (runtimeMode != 0700u) fs::remove_all(place->directory);
    }
    ::chmod(base.c_str(), 0700);
    if (saved)
        ::setenv("XDG_RUNTIME_DIR", saved->c_str(), 1);
    else
        ::unsetenv("XDG_RUNTIME_DIR");
}

// The lock is held by one holder at a time and free again once that holder is gone.
TEST_F(InstancePlaceTest, TheLockHasOneHolderAtATime) {
    const std::string path = (base / "corvane.lock").string();
    auto first = std::make_unique<InstanceLock>(path);
    EXPECT_EQ(first->state(), InstanceLock::State::Held);
    InstanceLock second(path);
    EXPECT_EQ(second.state(), InstanceLock::State::Busy);
    EXPECT_EQ(second.retry(), InstanceLock::State::Busy);
    first.reset();
    EXPECT_EQ(second.retry(), InstanceLock::State::Held);
    EXPECT_EQ(mode(path), 0600u);
    InstanceLock nowhere((base / "none" / "corvane.lock").string());
    EXPECT_EQ(nowhere.state(), InstanceLock::State::Failed);
    EXPECT_NE(nowhere.error().find("No such file"), std::string::npos) << nowhere.error();
}

TEST_F(InstancePlaceTest, ThePeerOfALocalSocketIsKnownByItsUserId) {
    int fds[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    EXPECT_EQ(peerUserId(fds[0]), ::geteuid());
    ::close(fds[0]);
    ::close(fds[1]);
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    EXPECT_EQ(peerUserId(pipeFds[0]), std::nullopt);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
}

// The config directory is reported when others than the user could change what it holds.
TEST_F(InstancePlaceTest, AConfigDirectoryOthersCanWriteIsReported) {
    const fs::path config = base / "config";
    fs::create_directory(config);
    const char* old = std::getenv("CORVANE_HOME");
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("CORVANE_HOME", config.c_str(), 1);
    for (const unsigned m : {0700u, 0755u, 0775u, 0777u, 0733u}) {
        SCOPED_TRACE(m);
        ::chmod(config.c_str(), m);
        const std::string warning = configDirectoryWarning();
        if (m & 022) {
            EXPECT_NE(warning.find("The config directory " + config.string() + " can be written by other users"),
                      std::string::npos)
                << warning;
        } else {
            EXPECT_EQ(warning, "");
        }
    }
    if (saved)
        ::setenv("CORVANE_HOME", saved->c_str(), 1);
    else
        ::unsetenv("CORVANE_HOME");
}

}  // namespace
}  // namespace corvane

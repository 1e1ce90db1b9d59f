#include <gtest/gtest.h>
#include <cstdlib>
#include "platform/config_dir.h"

TEST(ConfigDirectory, FollowsCorvaneHome) {
    setenv("CORVANE_HOME", "/tmp/corvane-home-test", 1);
    EXPECT_EQ(corvane::configDirectory(), "/tmp/corvane-home-test");
    EXPECT_EQ(corvane::configPath("Corvane.ini"), "/tmp/corvane-home-test/Corvane.ini");
    unsetenv("CORVANE_HOME");
}

/*
 * Runs the CLI through the shell and expects status 2 for an unknown command.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>

TEST(CliUsage, UnknownCommandIsUsageError) {
    int rc = std::system((std::string(CORVANE_CLI_PATH) + " nosuchcommand 2>/dev/null").c_str());
    EXPECT_EQ(WEXITSTATUS(rc), 2);
}

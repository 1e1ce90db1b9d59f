// corvane-cli's exit statuses for usage: 0 done, 1 the work failed, 2 bad usage.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

namespace {

// The arguments go through the shell unquoted, so spaces separate them. A shell that did not exit
// normally gives -1, which matches no case.
int exitStatus(const std::string& arguments) {
    const int rc = std::system((std::string(CORVANE_CLI_PATH) + " " + arguments + " >/dev/null 2>&1").c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// A well-formed command naming a file that does not exist gives 1; wrong words or counts give 2.
TEST(CliUsage, ExitStatusesTellUsageFromFailure) {
    struct Case { const char* arguments; int status; };
    const Case cases[] = {
        {"", 2},
        {"nosuchcommand", 2},
        {"help", 0},
        {"list", 2},
        {"list a.crv b.crv", 2},
        {"list x.crv --table nosuch", 2},
        {"list x.crv --nosuchoption", 2},
        {"list /nonexistent/x.crv", 1},
        {"generate", 2},
    };
    for (const Case& c : cases) EXPECT_EQ(exitStatus(c.arguments), c.status) << c.arguments;
}

}  // namespace

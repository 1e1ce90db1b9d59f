// corvane-cli list --show: the display filter's rows, the same table the window's filter box is
// tested with, and its errors.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../display_filter_cases.h"
#include "cli_child.h"

namespace {

using corvane::testing::CliChild;
using corvane::testing::TempDir;

// Splits on newlines with getline, so the newline that ends the last row adds no empty element:
// "a\nb\n" gives two lines and empty text gives none. Comparing row lists relies on this.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) out.push_back(line);
    return out;
}

TEST(ListShowCli, PrintsTheRowsTheDisplayFilterShows) {
    TempDir dir("cvshow");
    const std::string file = dir.write("capture.crv", corvane::filtercases::sessionFile());
    // The unfiltered listing is the baseline: each filtered run below is compared with rows picked
    // out of it, so no row text is written into the test.
    CliChild all(dir, {"list", file});
    ASSERT_EQ(all.exitCode(), 0) << all.stderrText();
    const std::vector<std::string> rows = lines(all.stdoutText());
    // One printed row per frame is what lets a case's frame indices serve as row indices; it must
    // hold before rows is indexed below.
    ASSERT_EQ(rows.size(), corvane::filtercases::frames().size());
    for (const auto& c : corvane::filtercases::cases()) {
        CliChild shown(dir, {"list", file, "--show", c.expression});
        ASSERT_EQ(shown.exitCode(), 0) << c.expression << ": " << shown.stderrText();
        std::vector<std::string> expected;
        for (int r : c.rows) expected.push_back(rows[static_cast<std::size_t>(r)]);
        EXPECT_EQ(lines(shown.stdoutText()), expected) << c.expression;
    }
}

TEST(ListShowCli, VariablesComeFromTheRulesAndErrorsAreUsageErrors) {
    TempDir dir("cvshow");
    const std::string file = dir.write("capture.crv", corvane::filtercases::sessionFile());
    const std::string rules = dir.write("my.rules", "var WEB 80;\nalert tcp any any -> any any (msg:\"tcp\";)\n");
    // $WEB resolves through the var line of the rules file to port 80, and two of the session's
    // frames match it.
    CliChild web(dir, {"list", file, "--rules", rules, "--show", "tcp any any <> any $WEB"});
    ASSERT_EQ(web.exitCode(), 0) << web.stderrText();
    EXPECT_EQ(lines(web.stdoutText()).size(), 2u);

    const struct {
        std::vector<std::string> args;
        const char* error;
    } bad[] = {
        {{"--show", "udp any any -> any 99999"}, "\"99999\" is not a port"},
        {{"--show", "udp any any"}, "Incorrect number of parameters"},
        {{"--rules", rules, "--show", "tcp $HOME any -> any any"}, "$HOME is not a declared variable"},
        {{"--table", "counters", "--show", "udp"}, "--show applies to the alerts table"},
    };
    for (const auto& b : bad) {
        std::vector<std::string> args = {"list", file};
        args.insert(args.end(), b.args.begin(), b.args.end());
        CliChild child(dir, args);
        EXPECT_EQ(child.exitCode(), 2) << b.error;
        EXPECT_NE(child.stderrText().find(b.error), std::string::npos) << child.stderrText();
        // Empty stdout shows that the bad option is reported before any row is printed.
        EXPECT_EQ(child.stdoutText(), "") << b.error;
    }
}

}  // namespace

// corvane-cli rules and list --filter: rules files in both forms, the trace, counters and ARP tables.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "rules/rule_text_store.h"

namespace {

namespace fs = std::filesystem;

struct CliRun {
    int status = -1;
    std::string out;
};

struct RulesCli : ::testing::Test {
    RulesCli() {
        dir = fs::temp_directory_path() / ("rules_cli_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "home");
    }
    ~RulesCli() override { fs::remove_all(dir); }

    CliRun run(const std::string& arguments) const {
        const std::string command = "CORVANE_HOME='" + (dir / "home").string() + "' " + CORVANE_CLI_PATH + " " + arguments + " 2>/dev/null";
        CliRun r;
        std::FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return r;
        char buffer[65536];
        std::size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, got);
        const int rc = ::pclose(pipe);
        r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        return r;
    }
    std::string write(const std::string& name, const std::string& content) const {
        const fs::path path = dir / name;
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }
    static std::string sample() { return std::string(CORVANE_SOURCE_DIR) + "/samples/office.crv"; }

    static std::vector<std::vector<std::string>> table(const std::string& out) {
        std::vector<std::vector<std::string>> rows;
        std::istringstream lines(out);
        std::string line;
        while (std::getline(lines, line)) {
            std::vector<std::string> cells;
            std::size_t start = 0, tab;
            while ((tab = line.find('\t', start)) != std::string::npos) {
                cells.push_back(line.substr(start, tab - start));
                start = tab + 1;
            }
            cells.push_back(line.substr(start));
            rows.push_back(cells);
        }
        return rows;
    }
    static std::size_t occurrences(const std::string& text, const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }

    fs::path dir;
};

TEST_F(RulesCli, TextRulesFileIsTraced) {
    const std::string rules = write("web.rules",
                                    "# web traffic only\r\n"
                                    "\r\n"
                                    "var NET 10.0.0.0/8;\r\n"
                                    "alert tcp $NET any <> any 80 (msg:\"web\";)\n");
    const CliRun r = run("rules --rules '" + rules + "' --trace");
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("alert tcp $NET any <> any 80 (msg:\"web\";) \r\ncur ptr:\t ", 0), 0u);
    EXPECT_NE(r.out.find("src ip:\t\t  10.0.0.0\r\nsrc mask:\t 255.0.0.0\r\n"), std::string::npos);
    EXPECT_NE(r.out.find("direction:\t '<>'\r\nmsg:\t\t web\r\r\n"), std::string::npos);
    EXPECT_EQ(occurrences(r.out, "done generating this rule\r\n"), 1u);
}

TEST_F(RulesCli, RulesSources) {
    // Without --rules and without a rules file in the config directory: the default rules.
    CliRun r = run("rules --trace");
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(occurrences(r.out, "done generating this rule\r\n"), 8u);
    EXPECT_NE(r.out.find("msg:\t\t icmp traffic\r\r\n"), std::string::npos);

    // The config directory's rules file, an image of the store.
    corvane::RuleTextStore store;
    corvane::setRuleText(store, 0, "alert udp any any -> any 53 (msg:\"dns\";)", true);
    corvane::setRuleText(store, 1, "alert tcp any any -> any any ()", false);
    ASSERT_TRUE(corvane::saveRulesFile(store, (dir / "home" / "corvane.rules").string()));
    r = run("rules --trace");
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(occurrences(r.out, "done generating this rule\r\n"), 1u);
    EXPECT_NE(r.out.find("dst ports:\t 53 - 53\r\n"), std::string::npos);

    // --rules with a file of exactly 66560 bytes reads it as an image too.
    fs::copy_file(dir / "home" / "corvane.rules", dir / "image.bin");
    r = run("rules --rules '" + (dir / "image.bin").string() + "' --trace");
    ASSERT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("msg:\t\t dns\r\r\n"), std::string::npos);

    // Without --trace nothing is printed.
    r = run("rules");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
}

TEST_F(RulesCli, BadRulesFilesFail) {
    EXPECT_EQ(run("rules --rules '" + (dir / "missing").string() + "' --trace").status, 1);
    EXPECT_EQ(run("rules --rules '" + write("long.rules", std::string(256, 'x') + "\n") + "' --trace").status, 1);
    std::string many;
    for (int i = 0; i < 257; ++i) many += "alert tcp any any -> any any ()\n";
    EXPECT_EQ(run("rules --rules '" + write("many.rules", many) + "' --trace").status, 1);
    EXPECT_EQ(run("rules extra --trace").status, 2);
    EXPECT_EQ(run("list '" + sample() + "' --filter --rules '" + (dir / "missing").string() + "'").status, 1);
}

TEST_F(RulesCli, ListWithTheFilter) {
    const CliRun all = run("list '" + sample() + "'");
    ASSERT_EQ(all.status, 0);
    std::size_t tcpRows = 0;
    for (const auto& row : table(all.out)) tcpRows += row.size() == 7 && row[4] == "tcp";
    ASSERT_GT(tcpRows, 0u);

    const std::string rules = write("tcp.rules",
                                    "alert tcp any any -> any any (msg:\"seen tcp\";)\n"
                                    "counter tcp any any -> any any (counter_id:5; msg:\"tcp\";)\n"
                                    "counter tcp any any -> any any (counter_id:5;)\n"
                                    "counter arp any any -> any any (counter_id:1; msg:\"arp\";)\n");
    const CliRun listed = run("list '" + sample() + "' --filter --rules '" + rules + "'");
    ASSERT_EQ(listed.status, 0);
    const auto rows = table(listed.out);
    EXPECT_EQ(rows.size(), tcpRows);
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 7u);
        EXPECT_EQ(row[6], "seen tcp");
    }

    const auto counters = table(run("list '" + sample() + "' --filter --rules '" + rules + "' --table counters").out);
    ASSERT_EQ(counters.size(), 256u);
    for (const auto& row : counters) ASSERT_EQ(row.size(), 6u);
    EXPECT_EQ(counters[0], (std::vector<std::string>{"0", "-", "-", "-", "-", "-"}));
    EXPECT_EQ(counters[5][1], "tcp");
    EXPECT_EQ(counters[5][2], std::to_string(2 * tcpRows));  // two counter rules in one slot
    EXPECT_EQ(counters[5][4], "-");

    const auto arp = table(run("list '" + sample() + "' --filter --rules '" + rules + "' --table arp").out);
    ASSERT_FALSE(arp.empty());
    std::size_t arpFrames = 0;
    for (const auto& row : arp) {
        ASSERT_EQ(row.size(), 3u);
        arpFrames += std::stoul(row[0]);
        EXPECT_EQ(row[1].size(), 17u);
    }
    EXPECT_EQ(std::to_string(arpFrames), counters[1][2]);
    // Without the filter the tables stay empty.
    EXPECT_EQ(run("list '" + sample() + "' --table arp").out, "");
}

TEST_F(RulesCli, CountersTableShowsTheLabelsWithTheFilterOff) {
    // As the Counters tab at start-up: the counter rules' labels, nothing counted.
    const std::string rules = write("labels.rules", "counter tcp any any -> any any (counter_id:5; msg:\"tcp\";)\n");
    const CliRun listed = run("list '" + sample() + "' --rules '" + rules + "' --table counters");
    ASSERT_EQ(listed.status, 0);
    const auto counters = table(listed.out);
    ASSERT_EQ(counters.size(), 256u);
    EXPECT_EQ(counters[5], (std::vector<std::string>{"5", "tcp", "-", "-", "-", "-"}));
    EXPECT_EQ(counters[4], (std::vector<std::string>{"4", "-", "-", "-", "-", "-"}));
}

}  // namespace

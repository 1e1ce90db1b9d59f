// Alerts as JSON Lines: list --json, and the JSON Lines log of list --filter, read back with a JSON
// parser and checked field for field against the rows.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Each test owns one directory, named from two random numbers so that parallel runs don't collide,
// and it goes away with the object. Pass it by reference, as cli() does: the destructor of a copy
// would delete the directory while the original still uses it.
struct Scratch {
    fs::path path;
    Scratch() {
        std::random_device rd;
        path = fs::temp_directory_path() / ("json-cli-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(path);
    }
    ~Scratch() {
        // The error_code overload keeps a failed removal from throwing out of the destructor,
        // which would end the whole test program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return (path / name).string(); }
};

// A file that cannot be opened reads as an empty string, so callers check the exit status or the
// content as well.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct CliResult {
    int rc;
    std::string out, err;
};

// corvane-cli in a config directory of its own, in UTC, so a row's local time is the record's.
CliResult cli(const Scratch& dir, const std::string& args) {
    // Every call with the same Scratch overwrites these two files, so their text is copied into
    // the result before returning.
    const std::string out = dir.file("stdout"), err = dir.file("stderr");
    const std::string cmd = "TZ=UTC CORVANE_HOME='" + dir.file("home") + "' '" + CORVANE_CLI_PATH + "' " + args +
                            " >'" + out + "' 2>'" + err + "'";
    // std::system returns a wait status, not an exit code; rc is -1 when the shell did not exit
    // normally.
    const int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(out), slurp(err)};
}

// A last line without a newline still counts, and empty text gives no lines: "a\nb" and "a\nb\n"
// both give two.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> v;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
}

// Empty cells are kept, so n tabs give n + 1 cells and a column keeps its index: "a\t\tb" gives
// "a", "" and "b".
std::vector<std::string> cells(const std::string& line) {
    std::vector<std::string> v;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        v.push_back(line.substr(start, tab - start));
    v.push_back(line.substr(start));
    return v;
}

// Gets the decoded size without decoding, and needs padded base64: 61 bytes encode to 84
// characters ending in "==", so 84 / 4 * 3 - 2 = 61.
std::size_t base64Length(const std::string& text) {
    std::size_t padding = 0;
    while (padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    return text.size() / 4 * 3 - padding;
}

const std::string kSample = std::string(CORVANE_SOURCE_DIR) + "/samples/office.crv";

// Each object says what its row says: time, addresses, length, type, info and message.
void expectObjectOfRow(const json& o, const std::vector<std::string>& row, const std::string& eventType) {
    // Guards the indexes 0 to 6 below. A failed ASSERT leaves only this helper; the calling test
    // goes on.
    ASSERT_EQ(row.size(), 7u);
    EXPECT_EQ(o.at("event_type"), eventType);
    // "HH:MM:SS:mmm" in the row, "YYYY-MM-DDTHH:MM:SS.mmm000Z" in the object (both UTC here).
    const std::string stamp = o.at("timestamp");
    ASSERT_EQ(stamp.size(), 27u) << stamp;
    // For "2026-01-02T03:04:05.678000Z" the pieces are "03:04:05" and "678", joined as
    // "03:04:05:678".
    EXPECT_EQ(stamp.substr(11, 8) + ":" + stamp.substr(20, 3), row[0]);
    EXPECT_EQ(stamp.substr(23), "000Z");
    EXPECT_EQ(std::to_string(o.at("length").get<int>()), row[3]);
    EXPECT_EQ(o.at("type"), row[4]);
    EXPECT_EQ(o.at("info"), row[5]);
    // The event type is also the key of the nested object that holds the signature.
    EXPECT_EQ(o.at(eventType).at("signature"), row[6]);
    const std::string type = row[4];
    if (type == "tcp" || type == "udp" || type == "icmp") {
        EXPECT_EQ(o.at("src_ip"), row[1]);
        EXPECT_EQ(o.at("dest_ip"), row[2]);
        EXPECT_EQ(o.at("proto"), type == "tcp" ? "TCP" : type == "udp" ? "UDP" : "ICMP");
        // ICMP has no ports, so the keys must be absent rather than zero.
        EXPECT_EQ(o.contains("src_port"), type != "icmp");
        EXPECT_EQ(o.contains("dest_port"), type != "icmp");
        if (type == "tcp" && row[5].starts_with("port: ")) {
            // "port: 30219 --> 55564"
            EXPECT_EQ("port: " + std::to_string(o.at("src_port").get<int>()) + " --> " +
                          std::to_string(o.at("dest_port").get<int>()),
                      row[5]);
        }
    } else if (type == "arp") {
        EXPECT_EQ(o.at("proto"), "ARP");
        EXPECT_FALSE(o.contains("src_ip"));
    }
}

TEST(JsonCli, ListJsonIsTheRowsFieldForField) {
    Scratch dir;
    const CliResult rows = cli(dir, "list '" + kSample + "'");
    const CliResult objects = cli(dir, "list '" + kSample + "' --json --log-frame-bytes");
    ASSERT_EQ(rows.rc, 0) << rows.err;
    ASSERT_EQ(objects.rc, 0) << objects.err;
    const auto rowLines = lines(rows.out), objectLines = lines(objects.out);
    // The loop indexes both lists with the same i, so the counts must agree first.
    ASSERT_EQ(rowLines.size(), objectLines.size());
    // Two empty listings would agree too; this makes sure there is something to compare.
    ASSERT_GT(rowLines.size(), 50u);
    std::size_t ipRows = 0;
    for (std::size_t i = 0; i < rowLines.size(); ++i) {
        SCOPED_TRACE(rowLines[i]);
        const json o = json::parse(objectLines[i]);  // throws, and fails the test, on a broken line
        const auto row = cells(rowLines[i]);
        expectObjectOfRow(o, row, "alert");
        // Only the size of the payload is compared with the length column, not its bytes.
        EXPECT_EQ(base64Length(o.at("payload")), std::stoul(row[3]));
        ipRows += o.contains("src_ip");
    }
    EXPECT_GT(ipRows, 0u);
    // Without --log-frame-bytes there is no payload.
    const CliResult plain = cli(dir, "list '" + kSample + "' --json");
    EXPECT_FALSE(json::parse(lines(plain.out).at(0)).contains("payload"));
    // Only the alerts table has rows to print.
    EXPECT_EQ(cli(dir, "list '" + kSample + "' --json --table counters").rc, 2);
}

TEST(JsonCli, JsonLinesLogHoldsAlertAndLogEvents) {
    Scratch dir;
    // The temporary stream closes at the end of this statement, so the rules are on disk before
    // the program starts.
    std::ofstream(dir.file("rules.txt")) << "alert tcp any any -> any any (msg:\"tcp \\\"seen\\\"\"; counter_id:7;)\n"
                                            "log udp any any -> any any (msg:\"udp logged\";)\n";
    // The log gets its own directory, so that the file count below isn't disturbed by the rules or
    // the captured output.
    fs::create_directories(dir.file("logs"));
    const std::string common = "list '" + kSample + "' --filter --rules " + dir.file("rules.txt") + " --log-dir " +
                               dir.file("logs") + " --log-format json";
    const CliResult r = cli(dir, common);
    ASSERT_EQ(r.rc, 0) << r.err;
    std::vector<fs::path> files(fs::directory_iterator(dir.file("logs")), fs::directory_iterator{});
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].extension(), ".jsonl");
    const std::string text = slurp(files[0].string());
    // lines() would hide a missing final newline, so it is checked on the raw text.
    ASSERT_TRUE(text.ends_with("\n"));
    // alerts is also the index of the next row to match.
    std::size_t alerts = 0, logs = 0;
    const auto rows = lines(r.out);
    for (const std::string& line : lines(text)) {
        const json o = json::parse(line);
        if (o.at("event_type") == "alert") {
            // Alerts come in the order their rows were listed.
            ASSERT_LT(alerts, rows.size());
            expectObjectOfRow(o, cells(rows[alerts]), "alert");
            // The rule language keeps the backslashes: both they and the quotes pass through JSON intact.
            EXPECT_EQ(o.at("alert").at("signature"), "tcp \\\"seen\\\"");
            EXPECT_EQ(o.at("alert").at("signature_id"), 7);
            ++alerts;
        } else {
            EXPECT_EQ(o.at("event_type"), "log");
            EXPECT_EQ(o.at("proto"), "UDP");
            EXPECT_EQ(o.at("type"), "udp");
            EXPECT_EQ(o.at("log").at("signature"), "udp logged");
            // The udp rule has no counter_id, so its key is left out, while the tcp rule's 7
            // appears as signature_id.
            EXPECT_FALSE(o.at("log").contains("signature_id"));
            ++logs;
        }
    }
    // The loop catches an alert without a row; this catches a row without an alert.
    EXPECT_EQ(alerts, rows.size());
    EXPECT_GT(alerts, 0u);
    EXPECT_GT(logs, 0u);
    // An unknown format is refused before anything is read.
    EXPECT_EQ(cli(dir, common + " --log-format yaml").rc, 1);
}

}  // namespace

// corvane-cli dump, convert, pcap import through list, and the log options of list --filter.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Scratch {
    fs::path path;
    Scratch() {
        std::random_device rd;
        path = fs::temp_directory_path() / ("files-cli-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(path);
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return (path / name).string(); }
};

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct CliResult {
    int rc;
    std::string out, err;
};

// Runs corvane-cli with the arguments (already quoted where needed) in a config directory of its
// own, so no user settings leak in.
CliResult cli(const Scratch& dir, const std::string& args) {
    const std::string out = dir.file("stdout"), err = dir.file("stderr");
    const std::string cmd = "CORVANE_HOME='" + dir.file("home") + "' '" + CORVANE_CLI_PATH + "' " + args + " >'" + out +
                            "' 2>'" + err + "'";
    const int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(out), slurp(err)};
}

const std::string kSample = std::string(CORVANE_SOURCE_DIR) + "/samples/office.crv";

TEST(FilesCli, SessionToPcapAndBackIsByteIdentical) {
    Scratch dir;
    CliResult r = cli(dir, "convert '" + kSample + "' " + dir.file("a.pcap"));
    ASSERT_EQ(r.rc, 0) << r.err;
    r = cli(dir, "convert " + dir.file("a.pcap") + " " + dir.file("b.crv"));
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(slurp(dir.file("b.crv")), slurp(kSample));
    EXPECT_EQ(r.err, "");

    // The pcap imports through list like the session file it came from.
    const CliResult fromCrv = cli(dir, "list '" + kSample + "'");
    const CliResult fromPcap = cli(dir, "list " + dir.file("a.pcap"));
    ASSERT_EQ(fromPcap.rc, 0) << fromPcap.err;
    EXPECT_EQ(fromPcap.out, fromCrv.out);
    EXPECT_EQ(fromPcap.err, fromCrv.err);
    EXPECT_NE(fromPcap.err.find("Importing data...\nData imported.\n"), std::string::npos);
}

TEST(FilesCli, TcpdumpReadsOurPcap) {
    if (std::system("command -v tcpdump >/dev/null 2>&1") != 0) GTEST_SKIP() << "tcpdump is not installed";
    Scratch dir;
    ASSERT_EQ(cli(dir, "convert '" + kSample + "' " + dir.file("a.pcap")).rc, 0);
    const CliResult rows = cli(dir, "list '" + kSample + "'");
    const std::string cmd = "tcpdump -n -r " + dir.file("a.pcap") + " >" + dir.file("td.out") + " 2>" + dir.file("td.err");
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << slurp(dir.file("td.err"));
    EXPECT_NE(slurp(dir.file("td.err")).find("link-type EN10MB"), std::string::npos);
    // Every record of the sample is at least 42 bytes, so each is one listed row and one tcpdump
    // line (tcpdump indents the lines it adds to a packet's line).
    std::ifstream td(dir.file("td.out"));
    std::size_t packets = 0;
    for (std::string line; std::getline(td, line);)
        if (!line.empty() && line[0] != ' ' && line[0] != '\t') ++packets;
    EXPECT_EQ(packets, static_cast<std::size_t>(std::count(rows.out.begin(), rows.out.end(), '\n')));
}

TEST(FilesCli, PcapngOutIsReadBackByTsharkFrameForFrame) {
    Scratch dir;
    ASSERT_EQ(cli(dir, "convert '" + kSample + "' " + dir.file("a.pcapng")).rc, 0);
    ASSERT_EQ(cli(dir, "convert '" + kSample + "' " + dir.file("a.pcap")).rc, 0);
    // Our own reader: the same rows as the session file.
    const CliResult rows = cli(dir, "list '" + kSample + "'");
    EXPECT_EQ(cli(dir, "list " + dir.file("a.pcapng")).out, rows.out);
    if (std::system("command -v tshark >/dev/null 2>&1") != 0) GTEST_SKIP() << "tshark is not installed";
    // tshark sees the same frames, lengths, times and bytes in the pcapng file as in the pcap file.
    auto tshark = [&](const std::string& file, const std::string& options) {
        const std::string out = dir.file("ts.out");
        const std::string cmd = "tshark -r " + file + " " + options + " >" + out + " 2>/dev/null";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return slurp(out);
    };
    const std::string fields = "-T fields -e frame.len -e frame.cap_len -e frame.time_epoch -e frame.encap_type";
    const std::string ng = tshark(dir.file("a.pcapng"), fields);
    EXPECT_EQ(ng, tshark(dir.file("a.pcap"), fields));
    EXPECT_EQ(std::count(ng.begin(), ng.end(), '\n'), std::count(rows.out.begin(), rows.out.end(), '\n'));
    EXPECT_EQ(tshark(dir.file("a.pcapng"), "-x"), tshark(dir.file("a.pcap"), "-x"));
}

TEST(FilesCli, ConvertRefusesWhatItCannotDo) {
    Scratch dir;
    {
        std::ofstream(dir.file("raw.pcap"), std::ios::binary)
            .write("\xd4\xc3\xb2\xa1\x02\x00\x04\x00\0\0\0\0\0\0\0\0\xff\xff\0\0\x65\0\0\0", 24);  // LINKTYPE_RAW (101)
    }
    struct Case {
        const char* name;
        std::string args;
        int rc;
        const char* errPart;
    };
    const Case cases[] = {
        {"missing input", dir.file("none.crv") + " " + dir.file("a.pcap"), 1, "cannot open"},
        {"other link type", dir.file("raw.pcap") + " " + dir.file("b.crv"), 1,
         "link type 101 (RAW) is not supported; only Ethernet captures can be read"},
        {"output cannot be created", "'" + kSample + "' " + dir.file("no/dir.pcap"), 1, "cannot create"},
        {"one argument", "'" + kSample + "'", 2, "usage"},
        {"same file", "'" + kSample + "' '" + std::string(CORVANE_SOURCE_DIR) + "/samples/../samples/office.crv'", 1,
         "same file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliResult r = cli(dir, "convert " + c.args);
        EXPECT_EQ(r.rc, c.rc);
        EXPECT_NE(r.err.find(c.errPart), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(dir.file("b.crv")));
}

TEST(FilesCli, ConvertKeepsTheRecordsBeforeADamagedOne) {
    Scratch dir;
    const std::string sample = slurp(kSample);
    std::ofstream(dir.file("cut.crv"), std::ios::binary).write(sample.data(), static_cast<std::streamsize>(sample.size() - 7));
    CliResult r = cli(dir, "convert " + dir.file("cut.crv") + " " + dir.file("a.pcap"));
    ASSERT_EQ(r.rc, 1) << "a damaged input fails, after its records were written";
    EXPECT_NE(r.err.find("warning"), std::string::npos) << r.err;
    r = cli(dir, "convert " + dir.file("a.pcap") + " " + dir.file("b.crv"));
    const std::string back = slurp(dir.file("b.crv"));
    ASSERT_LT(back.size(), sample.size() - 7);
    EXPECT_EQ(back, sample.substr(0, back.size()));
    EXPECT_GT(sample.size() - 7 - back.size(), 0u);
}

// Damaged and improper inputs: list, dump and convert keep what was read whole, say on stderr
// where and why reading stopped, and fail; what is not a regular file is never read.
TEST(FilesCli, DamagedInputsAreReadUpToTheDamageAndFail) {
    Scratch dir;
    const std::string sample = slurp(kSample);
    std::vector<std::size_t> starts;  // where each record starts
    for (std::size_t at = 0; at + 20 <= sample.size();) {
        starts.push_back(at);
        const auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(sample[at + 16 + i])); };
        at += 20 + (b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24);
    }
    ASSERT_GT(starts.size(), 6u);
    std::string hugeLength = sample;
    hugeLength.replace(starts[5] + 16, 4, "\xff\xff\xff\x7f");
    fs::create_directory(dir.file("folder.crv"));
    fs::create_symlink("/dev/zero", dir.file("zero.crv"));
    fs::create_symlink("/dev/zero", dir.file("zero.pcap"));

    struct Case {
        const char* name;
        std::string file;     // written to in.crv when not empty
        const char* path;     // else the input's name in the scratch folder
        std::size_t rows;     // rows listed before the damage
        std::string errPart;  // in stderr
    };
    const auto stopAt = [&](std::size_t record) {
        return "Reading stopped at byte " + std::to_string(starts[record]) + ", after " + std::to_string(record) +
               (record == 1 ? " whole record: " : " whole records: ");
    };
    const Case cases[] = {
        {"cut inside the first record's header", sample.substr(0, 10), "in.crv", 0,
         stopAt(0) + "the file ends inside a record"},
        {"cut inside the third record's frame", sample.substr(0, starts[2] + 30), "in.crv", 2,
         stopAt(2) + "the file ends inside a record"},
        {"cut inside the last record", sample.substr(0, sample.size() - 7), "in.crv", starts.size() - 1,
         stopAt(starts.size() - 1) + "the file ends inside a record"},
        {"a huge length", hugeLength, "in.crv", 5, stopAt(5) + "a record with a length outside 0..1514"},
        {"a directory", "", "folder.crv", 0, "is a directory"},
        {"a link to /dev/zero", "", "zero.crv", 0, "not a regular file"},
        {"a pcap link to /dev/zero", "", "zero.pcap", 0, "not a regular file"},
        {"a missing file", "", "none.crv", 0, "cannot open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.file.empty()) std::ofstream(dir.file(c.path), std::ios::binary | std::ios::trunc) << c.file;
        const std::string in = dir.file(c.path);
        const CliResult list = cli(dir, "list " + in);
        EXPECT_EQ(list.rc, 1);
        EXPECT_EQ(static_cast<std::size_t>(std::count(list.out.begin(), list.out.end(), '\n')), c.rows);
        EXPECT_NE(list.err.find(c.errPart), std::string::npos) << list.err;
        const CliResult dump = cli(dir, "dump " + in + " -");
        EXPECT_EQ(dump.rc, 1);
        EXPECT_EQ(dump.out.find("Frame " + std::to_string(c.rows + 1) + " - "), std::string::npos);
        if (c.rows) {
            EXPECT_NE(dump.out.find("Frame " + std::to_string(c.rows) + " - "), std::string::npos);
        }
        EXPECT_NE(dump.err.find(c.errPart), std::string::npos) << dump.err;
        const CliResult convert = cli(dir, "convert " + in + " " + dir.file("out.crv"));
        EXPECT_EQ(convert.rc, 1);
        EXPECT_NE(convert.err.find(c.errPart), std::string::npos) << convert.err;
        if (c.rows) {
            EXPECT_EQ(slurp(dir.file("out.crv")), sample.substr(0, starts[c.rows]));
        }
        fs::remove(dir.file("out.crv"));
        const CliResult decode = cli(dir, "decode " + in + " --hex --index " + std::to_string(c.rows));
        EXPECT_EQ(decode.rc, 1);
    }
}

TEST(FilesCli, DumpToStdoutAndToAFileAgree) {
    Scratch dir;
    const CliResult toStdout = cli(dir, "dump '" + kSample + "' -");
    ASSERT_EQ(toStdout.rc, 0) << toStdout.err;
    const CliResult toFile = cli(dir, "dump '" + kSample + "' " + dir.file("d.txt"));
    ASSERT_EQ(toFile.rc, 0) << toFile.err;
    EXPECT_EQ(toFile.out, "");
    EXPECT_EQ(slurp(dir.file("d.txt")), toStdout.out);
    EXPECT_TRUE(toStdout.out.starts_with(
        "- - - - - - - - - - - - - - - - Frame 1 - - - - - - - - - - - - - - - - -\r\n\r\n\r\n\r\n"
        "ADDR  HEX                                                ASCII\r\n0000  "));
    EXPECT_NE(toStdout.out.find("Frame 120 - - "), std::string::npos);
    EXPECT_EQ(toStdout.out.find("Frame 121 - - "), std::string::npos);
    EXPECT_NE(toFile.err.find("Dump complete!"), std::string::npos);

    EXPECT_EQ(cli(dir, "dump '" + kSample + "' " + dir.file("no/dir.txt")).rc, 1);
    if (fs::exists("/dev/full")) {
        const CliResult full = cli(dir, "dump '" + kSample + "' /dev/full");
        EXPECT_EQ(full.rc, 1);
        EXPECT_EQ(full.err.find("Dump complete!"), std::string::npos);
    }
}

// A dump over a private file, with a pipe or a link left at OUT.part: no wait, nothing followed,
// and the new file is as private as the one it replaced.
TEST(FilesCli, DumpReplacesAPrivateFileWithoutFollowingTheTemporaryName) {
    Scratch dir;
    const std::string out = dir.file("private.txt"), part = out + ".part", victim = dir.file("victim");
    for (const bool pipe : {true, false}) {
        SCOPED_TRACE(pipe ? "pipe" : "link");
        std::ofstream(victim) << "must stay";
        std::ofstream(out) << "old";
        fs::permissions(out, fs::perms::owner_read | fs::perms::owner_write);
        if (pipe) ASSERT_EQ(::mkfifo(part.c_str(), 0600), 0);
        else fs::create_symlink(victim, part);
        // timeout(1) ends a dump that would wait on the pipe forever.
        const std::string cmd = "CORVANE_HOME='" + dir.file("home") + "' timeout 20 '" + CORVANE_CLI_PATH + "' dump '" +
                                kSample + "' '" + out + "' 2>/dev/null";
        const int status = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_TRUE(slurp(out).starts_with("- - - - "));
        EXPECT_EQ(fs::status(out).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_FALSE(fs::exists(fs::symlink_status(part)));
        EXPECT_EQ(slurp(victim), "must stay");
    }
}

TEST(FilesCli, LogRulesWriteLogFilesInEachFormat) {
    Scratch dir;
    std::ofstream(dir.file("rules.txt")) << "log tcp any any -> any any ()\nalert tcp any any -> any any ()\n";
    // The log directory defaults to the current one: keep this listing's log in the scratch folder.
    fs::create_directories(dir.file("first"));
    const CliResult listed =
        cli(dir, "list '" + kSample + "' --filter --rules " + dir.file("rules.txt") + " --log-dir " + dir.file("first"));
    ASSERT_EQ(listed.rc, 0) << listed.err;
    // format, extension
    const std::pair<const char*, const char*> cases[] = {{"binary", ".crv"}, {"hex", ".mon"}, {"xml", ".xml"}};
    for (auto [format, ext] : cases) {
        SCOPED_TRACE(format);
        const fs::path logs = dir.path / format;
        fs::create_directories(logs);
        const CliResult r = cli(dir, "list '" + kSample + "' --filter --rules " + dir.file("rules.txt") + " --log-dir " +
                                   logs.string() + " --log-format " + format + " --log-max-mb 0");
        ASSERT_EQ(r.rc, 0) << r.err;
        std::vector<fs::path> files(fs::directory_iterator(logs), fs::directory_iterator{});
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0].extension(), ext);
        EXPECT_EQ(files[0].stem().string().size(), 19u);  // YYYY-MM-DD_hh-mm-ss
        const std::string text = slurp(files[0].string());
        if (std::string(format) == "binary") {
            // The binary log is a session file holding the frames the log rule matched.
            const CliResult back = cli(dir, "list " + files[0].string());
            EXPECT_EQ(back.out, listed.out);
        } else if (std::string(format) == "xml") {
            EXPECT_TRUE(text.starts_with("<session>\r\n<packet "));
            EXPECT_TRUE(text.ends_with("</packet>\r\n\r\n</session>\r\n"));
        } else {
            EXPECT_TRUE(text.starts_with("- - - - - - - - - - - - - - - - Frame 1 - - "));
        }
    }
}

// A log that cannot be written, from the first frame or once the disk is full, stops the import
// at the failed write: one error line, exit status 1.
TEST(FilesCli, LogFailureStopsTheImportOnce) {
    Scratch dir;
    std::ofstream(dir.file("rules.txt")) << "log tcp any any -> any any ()\nalert tcp any any -> any any ()\n";
    std::ofstream(dir.file("plain")) << "x";
    std::vector<std::pair<std::string, std::string>> cases = {{"missing directory", dir.file("missing")},
                                                              {"path under a regular file", dir.file("plain") + "/sub"}};
    const std::string full = dir.file("full");
    bool mounted = false;
    if (geteuid() == 0) {
        fs::create_directory(full);
        mounted = std::system(("mount -t tmpfs -o size=16k tmpfs '" + full + "'").c_str()) == 0;
        if (mounted) cases.emplace_back("a full disk", full);
    }
    if (!mounted) std::fprintf(stderr, "note: the full-disk case needs root and tmpfs\n");
    const std::string error = "error: Packet Capture: An error occurred attempting to write to log file. Capture stopped.\n";
    const std::size_t allRows = cli(dir, "list '" + kSample + "' --filter --rules " + dir.file("rules.txt") +
                                             " --log-dir " + dir.path.string()).out.size();
    ASSERT_GT(allRows, 0u);
    for (const auto& [name, logDir] : cases) {
        SCOPED_TRACE(name);
        const CliResult r = cli(dir, "list '" + kSample + "' --filter --rules " + dir.file("rules.txt") +
                                         " --log-format hex --log-dir '" + logDir + "'");
        EXPECT_EQ(r.rc, 1);
        std::size_t said = 0;
        for (std::size_t at = 0; (at = r.err.find(error, at)) != std::string::npos; at += error.size()) ++said;
        EXPECT_EQ(said, 1u) << r.err;
        EXPECT_LT(r.out.size(), allRows) << "the import stopped at the failed write";
    }
    if (mounted) std::system(("umount '" + full + "'").c_str());
}

TEST(FilesCli, LogFailureIsReportedAndBadOptionsRefused) {
    Scratch dir;
    std::ofstream(dir.file("rules.txt")) << "log tcp any any -> any any ()\n";
    std::ofstream(dir.file("plain")) << "x";
    const CliResult r = cli(dir, "list '" + kSample + "' --filter --rules " + dir.file("rules.txt") + " --log-dir " +
                               dir.file("plain") + "/sub");
    EXPECT_NE(r.err.find("error: Packet Capture: An error occurred attempting to write to log file. Capture stopped.\n"),
              std::string::npos)
        << r.err;
    for (const char* bad : {"--log-format html", "--log-max-mb -1", "--log-max-mb 4294967296", "--log-dir ''"}) {
        SCOPED_TRACE(bad);
        EXPECT_NE(cli(dir, "list '" + kSample + "' --filter --rules " + dir.file("rules.txt") + " " + bad).rc, 0);
    }
}

}  // namespace

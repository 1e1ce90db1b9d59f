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
// env, when given, is put before the program ("TZ=Europe/Berlin").
CliResult cli(const Scratch& dir, const std::string& args, const std::string& env = "") {
    const std::string out = dir.file("stdout"), err = dir.file("stderr");
    const std::string cmd = env + " CORVANE_HOME='" + dir.file("home") + "' '" + CORVANE_CLI_PATH + "' " + args +
                            " >'" + out + "' 2>'" + err + "'";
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

// A little-endian pcap file of Ethernet records written field by field, so that any value can be
// given: the magic number chooses microsecond (0xA1B2C3D4) or nanosecond (0xA1B23C4D) times.
struct PcapRecord {
    std::uint32_t seconds, fraction, caplen, length;
};
std::string handMadePcap(std::uint32_t magic, const std::vector<PcapRecord>& records) {
    std::string out;
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i))); };
    u32(magic); u32(2 | 4u << 16); u32(0); u32(0); u32(65535); u32(1);
    for (const PcapRecord& r : records) {
        u32(r.seconds); u32(r.fraction); u32(r.caplen); u32(r.length);
        for (std::uint32_t i = 0; i < r.caplen; ++i) out.push_back(static_cast<char>(i < 12 ? 0x02 : i == 12 ? 0x08 : i * 7));
    }
    return out;
}

// What tshark reads of each frame: original and captured length, UTC time, and the bytes.
std::string tsharkFields(const Scratch& dir, const std::string& file) {
    std::string seen;
    for (const char* options : {"-T fields -e frame.len -e frame.cap_len -e frame.time_epoch", "-x"}) {
        const std::string out = dir.file("ts.out");
        const std::string cmd = "tshark -r " + file + " " + options + " >" + out + " 2>/dev/null";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        seen += slurp(out);
    }
    return seen;
}

// pcap to pcapng and back gives the file it started from: captured and original lengths, UTC
// times to the nanosecond (in a zone whose autumn hour repeats), 0- and 1-byte frames.
TEST(FilesCli, PcapAndPcapngConvertIntoEachOtherWithoutLoss) {
    if (!fs::exists("/usr/share/zoneinfo/Europe/Berlin")) GTEST_SKIP() << "no time zone data";
    Scratch dir;
    const std::string berlin = "TZ=Europe/Berlin";
    // 2026-10-25 00:30 and 01:30 UTC are both 02:30 in Berlin.
    const std::vector<PcapRecord> records = {
        {1'792'888'200, 123'456, 98, 266}, {1'792'891'800, 999'999, 60, 60}, {4'294'967'295, 0, 1, 1},
        {1, 7, 0, 1514}, {1'700'000'000, 500'000, 42, 42},
    };
    for (const std::uint32_t magic : {0xA1B2C3D4u, 0xA1B23C4Du}) {
        SCOPED_TRACE(magic == 0xA1B2C3D4u ? "microseconds" : "nanoseconds");
        std::vector<PcapRecord> input = records;
        if (magic == 0xA1B23C4Du) input[0].fraction = 123'456'789;
        const std::string original = handMadePcap(magic, input);
        std::ofstream(dir.file("a.pcap"), std::ios::binary).write(original.data(), static_cast<std::streamsize>(original.size()));
        CliResult r = cli(dir, "convert " + dir.file("a.pcap") + " " + dir.file("b.pcapng"), berlin);
        ASSERT_EQ(r.rc, 0) << r.err;
        EXPECT_EQ(r.err, "");
        r = cli(dir, "convert " + dir.file("b.pcapng") + " " + dir.file("c.pcap"), berlin);
        ASSERT_EQ(r.rc, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(slurp(dir.file("c.pcap")), original);
        if (std::system("command -v tshark >/dev/null 2>&1") == 0) {
            EXPECT_EQ(tsharkFields(dir, dir.file("b.pcapng")), tsharkFields(dir, dir.file("a.pcap")));
        }
    }

    // Listing shows the rows it can; the frames under 42 bytes that convert kept are named.
    const CliResult listed = cli(dir, "list " + dir.file("b.pcapng"), berlin);
    EXPECT_EQ(listed.rc, 0) << listed.err;
    EXPECT_EQ(std::count(listed.out.begin(), listed.out.end(), '\n'), 3);
    EXPECT_NE(listed.err.find("corvane-cli: warning: 2 frames shorter than 42 bytes were not listed\n"), std::string::npos)
        << listed.err;
    // Local time with milliseconds in the list: the two frames of the repeated hour.
    EXPECT_EQ(listed.out.substr(0, 13), "02:30:00:123\t");
    EXPECT_NE(listed.out.find("\n02:30:00:000\t"), std::string::npos) << listed.out;
}

// A file is read as its first bytes say, whatever its name; an output is written as its
// extension says, and an extension of none of the kinds is refused.
TEST(FilesCli, InputsByMagicNumberOutputsByExtension) {
    Scratch dir;
    ASSERT_EQ(cli(dir, "convert '" + kSample + "' " + dir.file("a.pcap")).rc, 0);
    fs::copy_file(dir.file("a.pcap"), dir.file("a.cap"));
    fs::copy_file(dir.file("a.pcap"), dir.file("pcap-named.crv"));
    const CliResult rows = cli(dir, "list '" + kSample + "'");
    for (const char* name : {"a.cap", "pcap-named.crv"}) {
        SCOPED_TRACE(name);
        const CliResult r = cli(dir, "list " + dir.file(name));
        EXPECT_EQ(r.rc, 0) << r.err;
        EXPECT_EQ(r.out, rows.out);
        EXPECT_EQ(cli(dir, "decode " + dir.file(name) + " --index 3 --hex").out,
                  cli(dir, "decode '" + kSample + "' --index 3 --hex").out);
    }
    for (const char* name : {"b.cap", "b", "b.pcap.txt"}) {
        SCOPED_TRACE(name);
        const CliResult r = cli(dir, "convert " + dir.file("a.pcap") + " " + dir.file(name));
        EXPECT_EQ(r.rc, 2);
        EXPECT_NE(r.err.find("its extension is not one of .crv (session file), .pcap or .pcapng"), std::string::npos)
            << r.err;
        EXPECT_FALSE(fs::exists(dir.file(name)));
    }
}

// convert writes beside its target and renames when whole: an old output is replaced only by a
// whole new one, and a damaged input never takes its place.
TEST(FilesCli, ConvertReplacesAnOldOutputOnlyWhenWhole) {
    Scratch dir;
    ASSERT_EQ(cli(dir, "convert '" + kSample + "' " + dir.file("old.pcap")).rc, 0);
    const std::string old = slurp(dir.file("old.pcap"));
    const std::string sample = slurp(kSample);
    std::ofstream(dir.file("cut.crv"), std::ios::binary).write(sample.data(), static_cast<std::streamsize>(sample.size() - 7));
    CliResult r = cli(dir, "convert " + dir.file("cut.crv") + " " + dir.file("old.pcap"));
    EXPECT_EQ(r.rc, 1);
    EXPECT_NE(r.err.find("old.pcap was left as it was, as " + dir.file("cut.crv") + " could not be read whole"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(slurp(dir.file("old.pcap")), old);
    // A whole input replaces it; nothing is left beside it.
    r = cli(dir, "convert '" + kSample + "' " + dir.file("old.pcapng"));
    ASSERT_EQ(r.rc, 0) << r.err;
    r = cli(dir, "convert " + dir.file("old.pcapng") + " " + dir.file("old.pcap"));
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(slurp(dir.file("old.pcap")), old);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path)) names.push_back(e.path().filename().string());
    EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& n) { return n.ends_with(".part"); }), 0);
}

// Times a format cannot hold: pcapng keeps them; pcap says how many it could not.
TEST(FilesCli, TimesOutsideWhatAFileHoldsAreKeptOrCounted) {
    Scratch dir;
    // Little-endian pcapng, one Ethernet interface in microseconds, frames in 2107 and 2026.
    std::string ng;
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) ng.push_back(static_cast<char>(v >> (8 * i))); };
    u32(0x0A0D0D0A); u32(28); u32(0x1A2B3C4D); u32(1); u32(0xFFFFFFFF); u32(0xFFFFFFFF); u32(28);
    u32(1); u32(20); u32(1); u32(0); u32(20);
    for (const std::uint64_t usec : {4'323'283'200'000'000ull, 1'790'000'000'000'000ull}) {
        u32(6); u32(32 + 60); u32(0); u32(static_cast<std::uint32_t>(usec >> 32)); u32(static_cast<std::uint32_t>(usec));
        u32(60); u32(60); ng.append(60, '\x11'); u32(32 + 60);
    }
    std::ofstream(dir.file("late.pcapng"), std::ios::binary).write(ng.data(), static_cast<std::streamsize>(ng.size()));

    CliResult r = cli(dir, "convert " + dir.file("late.pcapng") + " " + dir.file("late.pcap"));
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.err, "corvane-cli: warning: 1 frame time lies outside 1970 to 2106, which a pcap file holds; "
                     "set to the nearest it holds\n");
    r = cli(dir, "convert " + dir.file("late.pcapng") + " " + dir.file("again.pcapng"));
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Our own pcapng header has a snapshot length; the records are the same bytes.
    EXPECT_EQ(slurp(dir.file("again.pcapng")).substr(48), ng.substr(48));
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

// A ports file that is a link to /dev/zero (or a pipe) is no ports file: list runs on the default
// labels instead of reading for ever.
TEST(FilesCli, APortsFileThatIsNoFileGivesTheDefaultLabels) {
    Scratch dir;
    const CliResult plain = cli(dir, "list '" + kSample + "'");
    ASSERT_EQ(plain.rc, 0) << plain.err;
    fs::create_directories(dir.file("home"));
    for (const bool pipe : {false, true}) {
        SCOPED_TRACE(pipe ? "pipe" : "link to /dev/zero");
        const std::string ports = dir.file("home") + "/corvane.ports";
        fs::remove(ports);
        if (pipe) ASSERT_EQ(::mkfifo(ports.c_str(), 0600), 0);
        else fs::create_symlink("/dev/zero", ports);
        const std::string cmd = "CORVANE_HOME='" + dir.file("home") + "' timeout 20 '" + CORVANE_CLI_PATH + "' list '" +
                                kSample + "' >'" + dir.file("rows") + "' 2>/dev/null";
        const int status = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(slurp(dir.file("rows")), plain.out);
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

// corvane-cli decode: packet files and session records, the three views, and its errors.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "records/packet_time.h"
#include "decode/hex_dump.h"
#include "decode/packet_page.h"
#include "decode/port_table.h"
#include "decode/xml_record.h"
#include "util/byte_reader.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The status stays -1 when the command could not be started or did not exit normally, so it equals
// none of the expected statuses.
struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

// A UDP frame from port 1028 to port 53, and a TCP frame from port 7000 to 80.
Bytes udpFrame() {
    // 50 bytes: a 14-byte Ethernet header, then an IP total length of 0x24 = 36, made of 20 header
    // bytes and a UDP length of 0x10 = 16, which leaves 8 payload bytes. 0x0404 is port 1028 and
    // 0x0035 is 53.
    return {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 0xAA, 0xBB, 0xCC, 0x0D, 0xEE, 0xF1, 0x08, 0x00, 0x45, 0x00, 0x00,
            0x24, 0x12, 0x34, 0x40, 0x00, 0x40, 0x11, 0xAB, 0xCD, 192,  168,  0,    1,    10,   0,    0,    254,
            0x04, 0x04, 0x00, 0x35, 0x00, 0x10, 0x9A, 0x0B, 'h',  'e',  'l',  'l',  'o',  '!',  '~',  0x7C};
}
Bytes tcpFrame() {
    // 54 bytes: 14 of Ethernet and an IP total length of 0x28 = 40, two 20-byte headers with no
    // payload. 0x1B58 is port 7000, 0x0050 is 80, and flags 0x12 are SYN and ACK.
    Bytes f = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 0xAA, 0xBB, 0xCC, 0x0D, 0xEE, 0xF1, 0x08, 0x00,
               0x45, 0x10, 0x00, 0x28, 0x12, 0x35, 0x40, 0x00, 0x40, 0x06, 0xAB, 0xCD, 192,  168,
               0,    1,    10,   0,    0,    254,  0x1B, 0x58, 0x00, 0x50, 0,    0,    0,    1,
               0,    0,    0,    2,    0x50, 0x12, 0x20, 0x00, 0x00, 0x00, 0x00, 0x00};
    return f;
}

// Each test gets a directory named after the process and the test, so tests running in parallel do
// not share files. Its home subdirectory is the child's config directory and starts empty, so the
// default port table applies until a test puts a ports file there.
struct DecodeCli : ::testing::Test {
    DecodeCli() {
        dir = fs::temp_directory_path() / ("decode_cli_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same id may have left.
        fs::remove_all(dir);
        fs::create_directories(dir / "home");
    }
    ~DecodeCli() override { fs::remove_all(dir); }

    // The arguments are pasted into a shell command as they are, so callers quote their paths;
    // write() returns its path already quoted. Stdout comes through the pipe and stderr through a
    // file, so the child cannot block on a full stderr pipe while stdout is being read.
    CliRun run(const std::string& arguments) const {
        const std::string errFile = (dir / "stderr").string();
        const std::string command = "CORVANE_HOME='" + (dir / "home").string() + "' " + CORVANE_CLI_PATH + " decode " +
                                    arguments + " 2>'" + errFile + "'";
        CliRun r;
        std::FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return r;
        char buffer[65536];
        std::size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, got);
        // pclose waits for the command to end, so the stderr file read after it is complete.
        const int rc = ::pclose(pipe);
        r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        std::ifstream in(errFile, std::ios::binary);
        r.err.assign(std::istreambuf_iterator<char>(in), {});
        return r;
    }
    std::string write(const std::string& name, const Bytes& content) const {
        const fs::path path = dir / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
        return "'" + path.string() + "'";
    }
    // Appends one session record: the encoded time, the frame length as four little-endian bytes,
    // then the frame. The 50-byte UDP frame gets the length bytes 32 00 00 00.
    static void addRecord(Bytes& file, const PacketTime& time, const Bytes& frame) {
        const auto t = encodePacketTime(time);
        file.insert(file.end(), t.begin(), t.end());
        std::uint8_t length[4];
        putLe32(length, static_cast<std::uint32_t>(frame.size()));
        file.insert(file.end(), length, length + 4);
        file.insert(file.end(), frame.begin(), frame.end());
    }
    fs::path dir;
};

// The third field is the day of the week, counted from Sunday as 0, and the fourth the day of the
// month: 31 December 2026 is a Thursday, hence 4.
const PacketTime kTimes[3] = {
    {2026, 12, 4, 31, 9, 0, 0, 1}, {2026, 12, 4, 31, 9, 5, 7, 42}, {2026, 12, 4, 31, 23, 59, 59, 999}};

// The expected text comes from the library functions called directly with a zero time, so the
// command has to print their output byte for byte and add nothing.
TEST_F(DecodeCli, PacketFilePrintsEachViewWithUnknownTime) {
    const std::string pkt = write("frame.pkt", udpFrame());
    PortTable defaults;
    setDefaultPortTable(defaults);
    std::string html, xml, hex;
    appendPacketPage(html, PacketTime{}, udpFrame(), defaults);
    appendXmlRecord(xml, PacketTime{}, udpFrame());
    appendHexDump(hex, udpFrame());

    const CliRun a = run(pkt + " --html");
    EXPECT_EQ(a.status, 0);
    EXPECT_EQ(a.out, html);
    EXPECT_NE(a.out.find("Packet Timestamp: Unknown"), std::string::npos);
    EXPECT_NE(a.out.find("53 &nbsp;&nbsp; ( dns )"), std::string::npos);  // the default port table
    const CliRun b = run(pkt + " --xml");
    EXPECT_EQ(b.status, 0);
    EXPECT_EQ(b.out, xml);
    EXPECT_EQ(b.out.substr(0, 41), "<packet time=\"0000/00/00-00:00:00:000\">\r\n");
    // A packet file counts as a single record, so index 0 is accepted; the error test checks that
    // index 1 is past the end.
    const CliRun c = run(pkt + " --hex --index 0");
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(c.out, hex);
    EXPECT_TRUE(a.err.empty() && b.err.empty() && c.err.empty());

    // A one-byte packet file decodes too: the time line alone.
    const CliRun tiny = run(write("one.pkt", {0x42}) + " --html");
    EXPECT_EQ(tiny.status, 0);
    EXPECT_EQ(tiny.out,
              "<BODY BGCOLOR=#ffffff><IMG ALIGN=right SRC=RES:logo.png><FONT SIZE=5>Packet Timestamp: "
              "Unknown</FONT><BR><HR>");
}

TEST_F(DecodeCli, SessionRecordByIndex) {
    Bytes file;
    // The third frame is shorter than an Ethernet header, and both views still have to print it.
    const Bytes frames[3] = {udpFrame(), tcpFrame(), Bytes{0x01, 0x02, 0x03}};
    for (int i = 0; i < 3; ++i) addRecord(file, kTimes[i], frames[i]);
    const std::string crv = write("session.crv", file);
    // The same bytes under a name with no ending must be read as a session file too.
    const std::string noExtension = write("session", file);

    for (int i = 0; i < 3; ++i) {
        std::string xml, hex;
        appendXmlRecord(xml, kTimes[i], frames[i]);
        appendHexDump(hex, frames[i]);
        const CliRun x = run(crv + " --xml --index " + std::to_string(i));
        EXPECT_EQ(x.status, 0);
        EXPECT_EQ(x.out, xml) << i;
        const CliRun h = run(noExtension + " --index " + std::to_string(i) + " --hex");
        EXPECT_EQ(h.status, 0);
        EXPECT_EQ(h.out, hex) << i;
    }
    // No --index: record 0; the page shows the record's time.
    const CliRun first = run(crv + " --html");
    EXPECT_EQ(first.status, 0);
    EXPECT_NE(first.out.find("Packet Timestamp: 9:00:00:001"), std::string::npos);
}

TEST_F(DecodeCli, PageUsesThePortsFileOfTheConfigDirectory) {
    PortTable ports;
    addPortEntry(ports, 7000, "corvane-test", kPortTcp);
    // The table is saved before the command runs, under the name looked for in the directory that
    // CORVANE_HOME points to.
    ASSERT_TRUE(savePortTable(ports, (dir / "home" / "corvane.ports").string()));
    Bytes file;
    addRecord(file, kTimes[1], tcpFrame());
    const CliRun r = run(write("s.crv", file) + " --html");
    EXPECT_EQ(r.status, 0);
    std::string expected;
    appendPacketPage(expected, kTimes[1], tcpFrame(), ports);
    EXPECT_EQ(r.out, expected);
    // Port 7000 is the frame's source port and its name exists only in the saved table.
    EXPECT_NE(r.out.find("7000 &nbsp;&nbsp; ( corvane-test )"), std::string::npos);
    EXPECT_EQ(r.out.find("( www-http )"), std::string::npos);  // the file replaces the defaults
}

TEST_F(DecodeCli, ErrorsAndUsage) {
    Bytes file;
    addRecord(file, kTimes[0], udpFrame());
    addRecord(file, kTimes[1], tcpFrame());
    const std::string crv = write("two.crv", file);
    Bytes cut = file;
    // Takes 5 bytes off the last frame: its length field still says 54 while 49 bytes remain.
    // Record 0 stays whole.
    cut.resize(cut.size() - 5);
    const std::string damaged = write("cut.crv", cut);
    const std::string pkt = write("frame.pkt", udpFrame());
    const std::string empty = write("empty.pkt", {});

    struct Case {
        std::string arguments;
        int status;
        const char* errorPart;  // a part of the message on stderr
    } cases[] = {
        {crv + " --xml --index 2", 1, "past the end"},
        {crv + " --xml --index 99999999", 1, "past the end"},
        {damaged + " --hex --index 1", 1, "cut short"},
        {pkt + " --hex --index 1", 1, "past the end"},
        {empty + " --hex", 1, "cannot read packet file"},
        {"'" + (dir / "missing.crv").string() + "' --xml", 1, "cannot open"},
        {crv, 2, "--html"},
        {crv + " --html --xml", 2, "--html"},
        {crv + " --html --save '" + (dir / "x.pkt").string() + "'", 2, "--save"},
        {crv + " --save ''", 2, "--save"},
        {crv + " --index 1 --save '" + (dir / "no" / "x.pkt").string() + "'", 1, "cannot write"},
        {crv + " --hex --index -1", 2, "--index"},
        {crv + " --hex --index x", 2, "--index"},
        {"--hex", 2, "FILE"},
    };
    // Status 1 is for work that failed and 2 for bad usage. Saving into a directory that does not
    // exist is 1, while an empty --save name is 2. Stdout must stay empty in each case, so a
    // caller never takes partial output for a result.
    for (const Case& c : cases) {
        const CliRun r = run(c.arguments);
        EXPECT_EQ(r.status, c.status) << c.arguments;
        EXPECT_TRUE(r.out.empty()) << c.arguments;
        EXPECT_NE(r.err.find(c.errorPart), std::string::npos) << c.arguments << ": " << r.err;
    }
    // Record 1 of the damaged file lies beyond the damage, record 0 before it.
    EXPECT_EQ(run(damaged + " --hex --index 0").status, 0);
}

TEST_F(DecodeCli, SaveWritesOneRecordByTheNamesEnding) {
    Bytes file;
    addRecord(file, kTimes[0], udpFrame());
    addRecord(file, kTimes[1], tcpFrame());
    const std::string crv = write("two.crv", file);
    PortTable defaults;
    setDefaultPortTable(defaults);
    std::string page, dump;
    // The page holds the record's own time, unlike one made from a packet file, so the saved page
    // must keep it.
    appendPacketPage(page, kTimes[1], tcpFrame(), defaults);
    appendHexDump(dump, tcpFrame());
    const Bytes tcp = tcpFrame();
    const std::string raw(tcp.begin(), tcp.end());
    // name, content
    const std::pair<const char*, std::string> cases[] = {
        {"r.htm", page}, {"r.html", page}, {"r.txt", dump}, {"r.pkt", raw}, {"R.TXT", raw}, {"r", raw}};
    // The ending is compared with its case: r.txt gets the hex dump, but R.TXT gets the raw frame,
    // as do .pkt and a name without an ending.
    for (const auto& [name, content] : cases) {
        const CliRun r = run(crv + " --index 1 --save '" + (dir / name).string() + "'");
        EXPECT_EQ(r.status, 0) << name << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << name;
        // Read in binary so that line endings in the page and the dump are compared as written.
        std::ifstream in(dir / name, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), content) << name;
    }
    // The saved packet file decodes as the record did (its time now unknown).
    std::string hex;
    appendHexDump(hex, tcpFrame());
    EXPECT_EQ(run("'" + (dir / "r.pkt").string() + "' --hex").out, hex);
}

}  // namespace
}  // namespace corvane

/*
 * Runs corvane-cli as a child process and checks its exit status, its tab-separated stdout, its
 * stderr text and the files it leaves. The argument, adapter-error and adapter-list tests need no
 * network set-up. The live tests share a fixture that makes a veth pair, sends raw frames into one
 * end and has the child capture on the other. Each live run follows one order: start the child,
 * wait for its listening line on stderr, send frames, wait for the exit, then compare. The frame
 * builders choose lengths and a mark byte that the checks later look for in rows, dumps and saved
 * records.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../platform/veth_namespace.h"
#include "cli_child.h"
#include "files/pcap_reader.h"

namespace {

using namespace std::chrono_literals;
using corvane::testing::FrameSender;
using corvane::testing::runningAsRoot;
using corvane::testing::VethNamespace;

// A trailing newline adds no empty row, so "a\nb\n" gives two, and empty text gives none. A last
// line without its newline counts as a row, which matters to the loops that poll stdout while the
// child is still writing.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Starts with one empty cell, so n tabs give n + 1 cells and c[0] exists even for an empty line.
// "a\t\tb" gives three cells with the middle one empty.
std::vector<std::string> cells(const std::string& line) {
    std::vector<std::string> out(1);
    for (char c : line) {
        if (c == '\t') out.emplace_back();
        else out.back().push_back(c);
    }
    return out;
}

using Cli = corvane::testing::CliChild;
using corvane::testing::TempDir;
using corvane::testing::readFile;

// Builds a broadcast frame with EtherType 0x88B5, which is set aside for local experiments, so it
// is not taken for IP. The length must be at least 14, because the header bytes are written
// without a check. The mark ends the source address and shifts the payload, which lets a test
// recognise its own frames.
std::vector<std::uint8_t> testFrame(std::size_t length, std::uint8_t mark) {
    std::vector<std::uint8_t> f(length, 0);
    for (int i = 0; i < 6; ++i) f[static_cast<std::size_t>(i)] = 0xFF;
    const std::uint8_t source[6] = {0x02, 0xC0, 0xCA, 0x90, 0x01, mark};
    std::copy(source, source + 6, f.begin() + 6);
    f[12] = 0x88;
    f[13] = 0xB5;
    // The sum wraps at 256. With mark 3, byte 14 is 17 and byte 15 is 18.
    for (std::size_t i = 14; i < length; ++i) f[i] = static_cast<std::uint8_t>(i + mark);
    return f;
}

// An Ethernet II frame carrying a UDP datagram from 10.9.0.1:5000 to 10.9.0.2:port.
std::vector<std::uint8_t> udpFrame(std::uint16_t port) {
    // 14 + 20 + 8 + 18 makes 60 bytes, the smallest Ethernet frame without its checksum. The 18
    // payload bytes keep the pattern of testFrame.
    std::vector<std::uint8_t> f = testFrame(14 + 20 + 8 + 18, 6);
    f[12] = 0x08;
    f[13] = 0x00;
    // The total length 46 is 20 + 8 + 18 and must follow the frame size above. Protocol 17 is UDP,
    // which the filter rules match on. The header checksum stays zero.
    const std::uint8_t ip[20] = {0x45, 0, 0, 46, 0, 1, 0, 0, 64, 17, 0, 0, 10, 9, 0, 1, 10, 9, 0, 2};
    std::copy(ip, ip + 20, f.begin() + 14);
    // Ports are big-endian: 0x13 0x88 is 5000, and port 7000 becomes 0x1B 0x58. The length 26 is 8
    // + 18, and a zero checksum means none was computed, which UDP over IPv4 allows.
    const std::uint8_t udp[8] = {0x13, 0x88, static_cast<std::uint8_t>(port >> 8), static_cast<std::uint8_t>(port),
                                 0, 26, 0, 0};
    std::copy(udp, udp + 8, f.begin() + 34);
    return f;
}

// Bad values, unknown options, stray arguments and bad combinations must all end in status 2,
// apart from the 1 of work that failed. Among the combinations are -C without -w and -W without
// -C.
TEST(CaptureCli, UsageErrors) {
    TempDir dir;
    const std::vector<std::vector<std::string>> cases = {
        {"capture", "-c", "0"},       {"capture", "-c", "x"},      {"capture", "-t", "-1"},
        {"capture", "--dump", "a.txt"}, {"capture", "extra"},      {"capture", "--nosuch"},
        {"capture", "--table", "ports"},
        {"capture", "-C", "1"},         {"capture", "-w", "x.pcap", "-W", "2"}, {"capture", "-w", "x.pcap", "-C", "0"},
        {"capture", "-w", "x.pcap", "-G", "x"},       {"capture", "-w", "x.cap"},
        {"send"},                      {"send", "a.pkt", "b.pkt"}, {"adapters", "extra"},
    };
    for (const auto& args : cases) {
        Cli cli(dir, args);
        // The modulo keeps the message within range for a one-word case: for "send" alone, 1 % 1
        // is 0 and the command is printed twice.
        EXPECT_EQ(cli.exitCode(), 2) << args[0] << " " << args[1 % args.size()];
    }
}

// The arguments are well formed and only the adapter does not exist, so the status is 1 and not 2.
TEST(CaptureCli, AdapterThatCannotBeOpenedFails) {
    TempDir dir;
    Cli cli(dir, {"capture", "-i", "cvcap-none0", "-t", "5"});
    EXPECT_EQ(cli.exitCode(), 1);
    EXPECT_NE(cli.stderrText().find("Could Not Open Adapter; Error 0x"), std::string::npos) << cli.stderrText();
    EXPECT_EQ(cli.stdoutText(), "");

    // The packet argument names a file that exists in the source tree, so the error expected is
    // the adapter's and not one about reading the file.
    Cli send(dir, {"send", CORVANE_SOURCE_DIR "/CMakeLists.txt", "-i", "cvcap-none0"});
    EXPECT_EQ(send.exitCode(), 1);
    EXPECT_NE(send.stderrText().find("Unable to open adapter"), std::string::npos) << send.stderrText();
}

TEST(CaptureCli, AdaptersListsLoopbackWithSixCells) {
    TempDir dir;
    Cli cli(dir, {"adapters"});
    ASSERT_EQ(cli.exitCode(), 0) << cli.stderrText();
    // Without this flag the test would pass on empty output, since the checks inside the loop
    // would never run.
    bool loopback = false;
    for (const auto& line : lines(cli.stdoutText())) {
        const auto c = cells(line);
        EXPECT_EQ(c.size(), 6u) << line;
        if (c[0] == "lo") {
            loopback = true;
            EXPECT_EQ(c[2], "802.3");
            EXPECT_EQ(c[3], "00-00-00-00-00-00");
        }
    }
    EXPECT_TRUE(loopback);
}

// Gives each live test its own scratch directory, namespace and sender. The tests start their
// children after SetUp has entered the namespace, because a CliChild runs in the network namespace
// of the thread that forks it.
class LiveCaptureCli : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip returns from SetUp with both pointers null. The test body is then not run, but
        // TearDown still is, and resetting an empty unique_ptr does nothing.
        if (!runningAsRoot()) GTEST_SKIP() << "live capture needs root (a veth pair in a network namespace)";
        net = std::make_unique<VethNamespace>("c");
        ASSERT_TRUE(net->ok()) << "could not make the namespace " << net->name;
        ASSERT_TRUE(net->enter());
        // The sender is opened by the name of its veth end, so this comes after the namespace has
        // been entered.
        sender = std::make_unique<FrameSender>(net->sendEnd);
        ASSERT_TRUE(sender->ok());
    }
    // The sender goes first because it was opened on an interface belonging to the namespace.
    void TearDown() override {
        sender.reset();
        net.reset();
    }
    TempDir dir;
    std::unique_ptr<VethNamespace> net;
    std::unique_ptr<FrameSender> sender;
};

// Five frames are sent for a count of three. The two surplus frames must not show up as rows, even
// if they arrive before the child has stopped.
TEST_F(LiveCaptureCli, CountStopsAfterThatManyRowsPrintedWhole) {
    Cli cli(dir, {"capture", "-i", net->captureEnd, "-c", "3"});
    // Frames sent before the child listens could be lost, and the count would then not be reached.
    ASSERT_TRUE(cli.waitForStderr("Listening...")) << cli.stderrText();
    for (std::size_t size : {60, 61, 1514, 90, 91}) ASSERT_TRUE(sender->send(testFrame(size, 1)));
    ASSERT_EQ(cli.exitCode(), 0) << cli.stderrText();
    const auto rows = lines(cli.stdoutText());
    ASSERT_EQ(rows.size(), 3u) << cli.stdoutText();
    const char* sizes[] = {"60", "61", "1514"};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto c = cells(rows[i]);
        ASSERT_EQ(c.size(), 7u) << rows[i];
        // Column 3 is the frame length. 1514 is a full Ethernet frame, 14 header bytes and 1500 of
        // payload.
        EXPECT_EQ(c[3], sizes[i]);
        EXPECT_EQ(c[0].size(), 12u) << c[0];
    }
    const std::string err = cli.stderrText();
    EXPECT_NE(err.find("Stopped\n"), std::string::npos) << err;
    EXPECT_NE(err.find("kernel: "), std::string::npos) << err;
    // A veth end sees each frame once: the loopback adapter's note about double counting stays out.
    EXPECT_EQ(err.find("counted twice"), std::string::npos) << err;
}

TEST_F(LiveCaptureCli, SignalStopsAndTheListIsExported) {
    const std::string crv = dir.file("out.crv");
    Cli cli(dir, {"capture", "-i", net->captureEnd, "-w", crv});
    ASSERT_TRUE(cli.waitForStderr("Listening...")) << cli.stderrText();
    std::size_t bytes = 0;
    for (std::size_t size : {60, 200, 1514}) {
        ASSERT_TRUE(sender->send(testFrame(size, 2)));
        // A .crv record is 20 bytes followed by the frame, with no file header. The three frames
        // make 80 + 220 + 1534 = 1834 bytes.
        bytes += 20 + size;
    }
    // Rows reach stdout while the capture runs.
    for (int i = 0; i < 500 && lines(cli.stdoutText()).size() < 3; ++i) std::this_thread::sleep_for(10ms);
    // The loop above gives up after about 5 seconds without failing by itself; too few rows show
    // up in the count below.
    cli.signal(SIGTERM);
    EXPECT_TRUE(cli.exited(3s)) << "SIGTERM must stop the capture";
    // exited() has already stored the status, so this returns at once instead of waiting its
    // default 30 seconds.
    EXPECT_EQ(cli.exitCode(), 0) << cli.stderrText();
    EXPECT_EQ(lines(cli.stdoutText()).size(), 3u);
    EXPECT_EQ(readFile(crv).size(), bytes);
}

// -w writes the rows as they are listed under OUT.part and renames it at a clean end; killed, the
// capture leaves the .part file of the rows listed so far and nothing under OUT.
TEST_F(LiveCaptureCli, SaveIsWrittenAsRowsAreListedAndNamedAtTheEnd) {
    // The same steps run for three file endings, each with its own output name, so a file from one
    // round cannot satisfy the next.
    for (const char* name : {"out.crv", "out.pcap", "out.pcapng"}) {
        SCOPED_TRACE(name);
        const std::string out = dir.file(name), part = out + ".part";
        Cli cli(dir, {"capture", "-i", net->captureEnd, "-w", out});
        ASSERT_TRUE(cli.waitForStderr("Listening...")) << cli.stderrText();
        for (std::size_t size : {60, 200, 1514}) ASSERT_TRUE(sender->send(testFrame(size, 4)));
        for (int i = 0; i < 500 && lines(cli.stdoutText()).size() < 3; ++i) std::this_thread::sleep_for(10ms);
        // The listed rows reach the file while the capture runs.
        Cli during(dir, {"list", part});
        EXPECT_EQ(during.exitCode(), 0) << during.stderrText();
        EXPECT_EQ(lines(during.stdoutText()).size(), 3u);
        // While the capture runs, the rows may be found under the .part name only.
        EXPECT_FALSE(std::filesystem::exists(out));
        cli.signal(SIGTERM);
        // Waiting for the exit here matters: the rename is part of the shutdown, so looking for
        // either name earlier would race with it.
        ASSERT_EQ(cli.exitCode(), 0) << cli.stderrText();
        EXPECT_FALSE(std::filesystem::exists(part));
        Cli after(dir, {"list", out});
        EXPECT_EQ(after.exitCode(), 0) << after.stderrText();
        // Listing the saved file must give the live rows byte for byte, so times and lengths have
        // to survive each of the three formats.
        EXPECT_EQ(after.stdoutText(), cli.stdoutText());
    }

    const std::string out = dir.file("killed.crv"), part = out + ".part";
    Cli cli(dir, {"capture", "-i", net->captureEnd, "-w", out});
    ASSERT_TRUE(cli.waitForStderr("Listening...")) << cli.stderrText();
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(sender->send(testFrame(60 + static_cast<std::size_t>(i), 5)));
    // Killed once the file holds the 20 records (20 bytes each before the frame of 60 to 79 bytes).
    const auto partSize = [&] {
        // The error_code overload does not throw while the .part file has yet to appear; such a
        // file counts as 0 bytes and the poll goes on.
        std::error_code ec;
        const auto size = std::filesystem::file_size(part, ec);
        return ec ? 0 : size;
    };
    for (int i = 0; i < 500 && partSize() < 1790u; ++i) std::this_thread::sleep_for(10ms);
    // 20 × 20 bytes of record headers plus 60 + 61 + … + 79 = 1390 bytes of frames gives 1790.
    // Requiring the exact size before the kill means that the file then ends on a whole record.
    ASSERT_EQ(partSize(), 1790u) << cli.stderrText();
    // SIGKILL cannot be caught, so no shutdown code runs and the rename does not happen.
    cli.signal(SIGKILL);
    EXPECT_TRUE(cli.exited(3s));
    EXPECT_FALSE(std::filesystem::exists(out)) << "never a file under the final name";
    Cli left(dir, {"list", part});
    EXPECT_EQ(left.exitCode(), 0) << "whole records only: " << left.stderrText();
    EXPECT_EQ(lines(left.stdoutText()).size(), 20u);
}

// --table counters|arp prints that table at the end instead of the rows; every capture ends with
// the statistics the main window shows.
TEST_F(LiveCaptureCli, TablesAndStatisticsAtTheEnd) {
    // The counter rule lists no row, and the count is of rows: a third frame, which the alert rule
    // lists, ends the capture, so the two frames before it have been counted by then.
    const std::string rules = dir.write("c.rules",
                                        "counter udp any any -> any 7000 (counter_id:3; msg:\"udp\";)\n"
                                        "alert udp any any -> any 7001 (msg:\"last\";)\n");
    Cli cli(dir, {"capture", "-i", net->captureEnd, "-c", "1", "--filter", "--rules", rules, "--table", "counters"});
    ASSERT_TRUE(cli.waitForStderr("Listening...")) << cli.stderrText();
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(sender->send(udpFrame(7000)));
    ASSERT_TRUE(sender->send(udpFrame(7001)));
    ASSERT_EQ(cli.exitCode(), 0) << cli.stderrText();
    const auto table = lines(cli.stdoutText());
    // The table has 256 rows, and the rule's counter_id 3 is read at index 3, so counters that
    // were not hit are printed too.
    ASSERT_EQ(table.size(), 256u) << cli.stdoutText();
    const auto row = cells(table[3]);
    ASSERT_EQ(row.size(), 6u);
    EXPECT_EQ(row[1], "udp");
    EXPECT_EQ(row[2], "2");
    const std::string err = cli.stderrText();
    // The statistics cover frames, not rows: three frames of 60 bytes give 180 B although one row
    // was listed. The leading newline ties each figure to the start of a line, and the time leaves
    // its last digit open for runs under ten seconds.
    for (const char* figure : {"\nPacket Count: 3\n", "\nBytes: 180 B\n", "\nTime Elapsed: 00:00:0",
                               "\nAverage Throughput: ", "\nPeak Throughput: "})
        EXPECT_NE(err.find(figure), std::string::npos) << figure << "\n" << err;

    // Nothing is sent during this run, so -t has to end it; a row count would never be reached.
    Cli arp(dir, {"capture", "-i", net->captureEnd, "-t", "1", "--table", "arp"});
    ASSERT_TRUE(arp.waitForStderr("Listening...")) << arp.stderrText();
    ASSERT_EQ(arp.exitCode(), 0) << arp.stderrText();
    EXPECT_EQ(arp.stdoutText(), "") << "no ARP frames, no rows of the ARP table and none of the packet list";
}

TEST_F(LiveCaptureCli, SendPutsThePacketFileOnTheWire) {
    const std::string pkt = dir.file("frame.pkt");
    const auto frame = testFrame(77, 3);
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the child reads it.
    std::ofstream(pkt, std::ios::binary).write(reinterpret_cast<const char*>(frame.data()), 77);
    const std::string crv = dir.file("sent.crv");
    Cli capture(dir, {"capture", "-i", net->captureEnd, "-c", "1", "-w", crv});
    ASSERT_TRUE(capture.waitForStderr("Listening...")) << capture.stderrText();
    // The sending child gets a config directory of its own, as both children run at the same time.
    TempDir sendDir;
    Cli send(sendDir, {"send", pkt, "-i", net->sendEnd});
    EXPECT_EQ(send.exitCode(), 0) << send.stderrText();
    ASSERT_EQ(capture.exitCode(), 0) << capture.stderrText();
    const std::string record = readFile(crv);
    // One record of 20 + 77 bytes. Skipping the first 20 leaves the frame, which must equal the
    // packet file with no padding or change.
    ASSERT_EQ(record.size(), 20u + 77u);
    EXPECT_EQ(record.substr(20), std::string(frame.begin(), frame.end()));
}

TEST_F(LiveCaptureCli, BufferedCaptureReplaysOrDumpsAtTheEnd) {
    constexpr int kFrames = 50;
    {
        Cli cli(dir, {"capture", "-i", net->captureEnd, "--buffer", "-c", std::to_string(kFrames)});
        // With --buffer the child prints a different line, which does not contain "Listening...",
        // so the text awaited differs from the other tests.
        ASSERT_TRUE(cli.waitForStderr("Listening (no display)...")) << cli.stderrText();
        for (int i = 0; i < kFrames; ++i) ASSERT_TRUE(sender->send(testFrame(60 + static_cast<std::size_t>(i), 4)));
        ASSERT_EQ(cli.exitCode(), 0) << cli.stderrText();
        const auto rows = lines(cli.stdoutText());
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(kFrames));
        // The lengths rise from 60 to 109 in sending order, so a row lost, doubled or moved in the
        // replay shows up at its index.
        for (int i = 0; i < kFrames; ++i) EXPECT_EQ(cells(rows[static_cast<std::size_t>(i)])[3], std::to_string(60 + i));
    }
    const std::string dump = dir.file("dump.txt");
    Cli cli(dir, {"capture", "-i", net->captureEnd, "--buffer", "-c", std::to_string(kFrames), "--dump", dump});
    ASSERT_TRUE(cli.waitForStderr("Listening (no display)...")) << cli.stderrText();
    for (int i = 0; i < kFrames; ++i) ASSERT_TRUE(sender->send(testFrame(100, 5)));
    ASSERT_EQ(cli.exitCode(), 0) << cli.stderrText();
    EXPECT_EQ(cli.stdoutText(), "") << "a dumped chain is not listed";
    const std::string text = readFile(dump);
    EXPECT_FALSE(text.empty());
    // Every frame's bytes are in the dump: its source address appears once per frame.
    std::size_t found = 0;
    // The condition moves at to the next match and ++at steps past its start, so each match counts
    // once. The pattern is frame bytes 8 to 11 with mark 5. It cannot occur in the payload, whose
    // bytes run from 0x13 to 0x68.
    for (std::size_t at = 0; (at = text.find("CA 90 01 05", at)) != std::string::npos; ++at) ++found;
    EXPECT_EQ(found, static_cast<std::size_t>(kFrames)) << text.substr(0, 400);

    // A dump that cannot be written is a failed capture.
    Cli failing(dir, {"capture", "-i", net->captureEnd, "--buffer", "-c", "1", "--dump", dir.file("no/such/dir.txt")});
    ASSERT_TRUE(failing.waitForStderr("Listening (no display)...")) << failing.stderrText();
    // The frame completes the count of 1, which ends the capture and leads to the attempt to write
    // the dump.
    ASSERT_TRUE(sender->send(testFrame(100, 5)));
    EXPECT_EQ(failing.exitCode(), 1) << failing.stderrText();
}

TEST_F(LiveCaptureCli, FilterListsMatchingFramesWithTheirMessageAndClosesTheLog) {
    const std::string rules = dir.file("live.rules");
    std::ofstream(rules) << "# only UDP is listed and logged\n"
                            "alert udp any any -> any any (msg:\"udp seen\";)\n"
                            "log udp any any -> any any (msg:\"udp logged\";)\n";
    const std::string logs = dir.file("logs");
    // The log directory is made before the child starts; the rules file is already closed, as its
    // stream was a temporary.
    ASSERT_EQ(::mkdir(logs.c_str(), 0700), 0);
    Cli cli(dir, {"capture", "-i", net->captureEnd, "--filter", "--rules", rules, "-c", "2", "--log-dir", logs,
                  "--log-format", "xml"});
    ASSERT_TRUE(cli.waitForStderr("Listening...")) << cli.stderrText();
    ASSERT_TRUE(sender->send(testFrame(60, 7)));  // not UDP: matched by no alert rule
    ASSERT_TRUE(sender->send(udpFrame(9)));
    ASSERT_TRUE(sender->send(testFrame(60, 7)));
    ASSERT_TRUE(sender->send(udpFrame(53)));
    ASSERT_EQ(cli.exitCode(), 0) << cli.stderrText();
    const auto rows = lines(cli.stdoutText());
    // Four frames were sent and the count is 2. The other two were not counted, or the capture
    // would have ended before the last UDP frame.
    ASSERT_EQ(rows.size(), 2u) << cli.stdoutText();
    for (const auto& row : rows) {
        const auto c = cells(row);
        ASSERT_EQ(c.size(), 7u);
        EXPECT_EQ(c[1], "10.9.0.1");
        EXPECT_EQ(c[2], "10.9.0.2");
        // The last cell carries the message of the alert rule, not that of the log rule, which
        // matches the same frames.
        EXPECT_EQ(c[6], "udp seen");
    }
    // One XML log file, ended at the stop.
    std::string log;
    for (const auto& entry : std::filesystem::directory_iterator(logs)) log += readFile(entry.path());
    // "</session>" and CR LF are 12 characters. The size test keeps the unsigned subtraction from
    // wrapping on a shorter log, where substr would throw instead of letting the check fail with
    // its message.
    EXPECT_EQ(log.substr(log.size() >= 12 ? log.size() - 12 : 0), "</session>\r\n") << log;
}
// Past the list's row cap a capture written to a file goes on: the list and stdout stop at 65001
// rows, the files get every row. With -C and -W the rows go to a ring of numbered files, each
// complete once closed, the oldest removed.
TEST_F(LiveCaptureCli, FileTakesEveryRowPastTheCapInARingOfFiles) {
    const std::string out = dir.file("ring.pcap");
    // This is 4999 more than the 65001 rows the list takes.
    constexpr std::size_t kFrames = 70000;
    // -c counts the rows the file takes, so the capture ends by itself with the last frame.
    Cli cli(dir, {"capture", "-i", net->captureEnd, "-w", out, "-C", "1", "-W", "3", "-c", std::to_string(kFrames)});
    ASSERT_TRUE(cli.waitForStderr("Listening...")) << cli.stderrText();
    const auto frame = testFrame(60, 8);
    // 70000 records of 76 bytes: 5.3 MB, so six files of at most 1 MB and the last three kept.
    for (std::size_t i = 0; i < kFrames; ++i) ASSERT_TRUE(sender->send(frame));
    ASSERT_TRUE(cli.exited(20s)) << cli.stderrText();
    ASSERT_EQ(cli.exitCode(), 0) << cli.stderrText();
    EXPECT_EQ(lines(cli.stdoutText()).size(), 65001u);
    std::vector<std::filesystem::path> files;
    // The directory also holds the children's stdout and stderr files, hence the prefix. It lets
    // .part names through as well, so the extension check below can catch one.
    for (const auto& e : std::filesystem::directory_iterator(dir.path))
        if (e.path().filename().string().starts_with("ring_")) files.push_back(e.path());
    // The numbers are zero-padded, so sorting by name puts the oldest kept file first and the
    // newest last.
    std::sort(files.begin(), files.end());
    ASSERT_EQ(files.size(), 3u);
    std::size_t rows = 0;
    for (const auto& f : files) {
        EXPECT_EQ(f.extension(), ".pcap") << f;  // closed and renamed: no .part left
        // A file may pass the limit by at most the one record that reaches it.
        EXPECT_LE(std::filesystem::file_size(f), 1'000'000u + 76u) << f;
        Cli listed(dir, {"list", f.string()});
        EXPECT_EQ(listed.exitCode(), 0) << listed.stderrText();
        rows += lines(listed.stdoutText()).size();
    }
    // Numbering goes on after old files are removed, so the last of the three files kept is the
    // sixth written.
    EXPECT_EQ(files.back().filename().string().substr(0, 11), "ring_00006_");
    // The files hold the adapter's times to the microsecond, not the list's milliseconds.
    const std::string bytes = readFile(files.back().string());
    corvane::PcapReader reader(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    ASSERT_TRUE(reader.open());
    corvane::CaptureRecord record;
    std::size_t records = 0, finer = 0;
    while (reader.next(record) == corvane::PcapReader::Result::Record) {
        ++records;
        // Adds 1 when the time has a part below the millisecond: 123456000 ns leaves 456000 and
        // counts, 123000000 ns leaves 0 and does not.
        finer += record.time.nanoseconds % 1'000'000 != 0;
        EXPECT_EQ(record.originalLength, record.frame.size());
    }
    EXPECT_GT(records, 0u);
    // More than half is asked, not all, because a microsecond time can fall on a whole millisecond
    // by chance.
    EXPECT_GT(finer, records / 2);
    EXPECT_NE(cli.stderrText().find("70000 rows written to " + out + " in 6 files; 65001 rows in the list"),
              std::string::npos)
        << cli.stderrText();
    // Files 4 and 5 are full; file 6 holds the rest.
    EXPECT_EQ(rows, kFrames - 3 * (1'000'000 / 76 + 1));
}

}  // namespace

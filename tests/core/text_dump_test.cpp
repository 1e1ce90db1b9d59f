// Text dumps of the packet list and of the buffered chain: layout, progress, cancelling, the
// release of the chain, and a file that cannot be created.
#include <gtest/gtest.h>

#include <cstdio>

#include "capture/dispatcher.h"
#include "files/file_workers.h"
#include "files/text_dump.h"
#include "files_test_support.h"

namespace corvane {
namespace {

using namespace testing_files;

constexpr const char* kColumnHeader = "ADDR  HEX                                                ASCII\r\n";

std::string frameHeader(int number) {
    return "- - - - - - - - - - - - - - - - Frame " + std::to_string(number) +
           " - - - - - - - - - - - - - - - - -\r\n\r\n\r\n\r\n" + kColumnHeader;
}

// One frame as a text dump holds it: the number of its header and the bytes read back from the
// hex columns of its lines.
struct DumpedFrame {
    int number = 0;
    std::vector<std::uint8_t> bytes;
    bool operator==(const DumpedFrame&) const = default;
};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads a text dump back, frame by frame. A line that fits no part of the layout (header, column
// header, hex line with its offset, empty line) ends the reading with a failure.
::testing::AssertionResult readDump(const std::string& text, std::vector<DumpedFrame>& frames) {
    frames.clear();
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) return ::testing::AssertionFailure() << "unended line at " << at;
        const std::string line = text.substr(at, end - at);
        at = end + 2;
        int number = 0;
        if (line.empty() || line + "\r\n" == kColumnHeader) continue;
        if (std::sscanf(line.c_str(), "- - - - - - - - - - - - - - - - Frame %d", &number) == 1) {
            if (frameHeader(number).substr(0, line.size() + 2) != line + "\r\n")
                return ::testing::AssertionFailure() << "header line: " << line;
            frames.push_back({number, {}});
            continue;
        }
        if (frames.empty() || line.size() < 57 || line.compare(4, 2, "  ") != 0)
            return ::testing::AssertionFailure() << "line: " << line;
        auto& bytes = frames.back().bytes;
        char offset[5];
        std::snprintf(offset, sizeof offset, "%04zX", bytes.size());
        if (line.compare(0, 4, offset) != 0) return ::testing::AssertionFailure() << "offset of line: " << line;
        for (std::size_t k = 0; k < 16; ++k) {
            const std::size_t col = 6 + 3 * k + (k >= 8 ? 1 : 0);
            const int high = hexDigit(line[col]), low = hexDigit(line[col + 1]);
            if (high < 0 || low < 0) break;
            bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
        }
    }
    return ::testing::AssertionSuccess();
}

// The frames, numbered from 1, as a dump of them must read back.
std::vector<DumpedFrame> numbered(const std::vector<std::vector<std::uint8_t>>& frames) {
    std::vector<DumpedFrame> out;
    for (const auto& f : frames) out.push_back({static_cast<int>(out.size()) + 1, f});
    return out;
}

// Reads the file back and compares it with the frames.
::testing::AssertionResult holdsDumpsOf(const std::string& path, const std::vector<std::vector<std::uint8_t>>& frames) {
    std::vector<DumpedFrame> read;
    if (auto r = readDump(readAll(path), read); !r) return r;
    if (read != numbered(frames)) {
        auto failure = ::testing::AssertionFailure() << "frames read back:";
        for (const auto& f : read) failure << " " << f.number << " (" << f.bytes.size() << " bytes)";
        return failure;
    }
    return ::testing::AssertionSuccess();
}

struct DumpTest : ::testing::Test {
    DumpTest() {
        state.frontEnd = &fe;
        job->sink = &sink;
        job->fileName = dir.file("dump.txt");
    }
    void addRows(const std::vector<std::vector<std::uint8_t>>& frames) {
        for (const auto& f : frames) dispatchFrame(state, timeAt(1), f, false);
        fe.statuses.clear();
    }
    void fillChain(const std::vector<std::vector<std::uint8_t>>& frames) {
        for (const auto& f : frames) {
            state.capture.chain.append(timeAt(1), f);
            state.capture.byteTotal += static_cast<std::int32_t>(f.size());
        }
    }
    ScratchDir dir;
    RecordingFrontEnd fe;
    AppState state;
    std::shared_ptr<ProgressJob> job = std::make_shared<ProgressJob>();
    ScriptedSink sink{*job};
};

TEST_F(DumpTest, PacketListDumpLayout) {
    std::vector<std::uint8_t> first(42, 0x41);
    first[12] = 0x08;
    std::vector<std::uint8_t> second(60);
    for (std::size_t i = 0; i < second.size(); ++i) second[i] = static_cast<std::uint8_t>(i);
    const std::vector<std::vector<std::uint8_t>> frames = {first, second, testFrame(1514, 3)};
    addRows(frames);
    startDumpPacketList(state, job).join();
    const std::string text = readAll(job->fileName);
    // The first two frames exactly, character by character.
    const std::string firstTwo =
        "- - - - - - - - - - - - - - - - Frame 1 - - - - - - - - - - - - - - - - -\r\n\r\n\r\n\r\n"
        "ADDR  HEX                                                ASCII\r\n"
        "0000  41 41 41 41 41 41 41 41  41 41 41 41 08 41 41 41   AAAAAAAAAAAA.AAA\r\n"
        "0010  41 41 41 41 41 41 41 41  41 41 41 41 41 41 41 41   AAAAAAAAAAAAAAAA\r\n"
        "0020  41 41 41 41 41 41 41 41  41 41                     AAAAAAAAAA\r\n"
        "\r\n"
        "\r\n"
        "- - - - - - - - - - - - - - - - Frame 2 - - - - - - - - - - - - - - - - -\r\n\r\n\r\n\r\n"
        "ADDR  HEX                                                ASCII\r\n"
        "0000  00 01 02 03 04 05 06 07  08 09 0A 0B 0C 0D 0E 0F   ................\r\n"
        "0010  10 11 12 13 14 15 16 17  18 19 1A 1B 1C 1D 1E 1F   ................\r\n"
        "0020  20 21 22 23 24 25 26 27  28 29 2A 2B 2C 2D 2E 2F   ..\"#$%&'()*+,-./\r\n"
        "0030  30 31 32 33 34 35 36 37  38 39 3A 3B               0123456789:;\r\n"
        "\r\n"
        "\r\n";
    ASSERT_EQ(text.substr(0, firstTwo.size()), firstTwo);
    // The frame of 1514 bytes: its header, 94 full lines and a last line of ten bytes, 7123
    // characters of dump after the 145 of the headers.
    const std::string third = text.substr(firstTwo.size());
    EXPECT_EQ(third.size(), 145u + 7123u);
    EXPECT_TRUE(third.starts_with(
        "- - - - - - - - - - - - - - - - Frame 3 - - - - - - - - - - - - - - - - -\r\n\r\n\r\n\r\n"
        "ADDR  HEX                                                ASCII\r\n"
        "0000  03 0A 11 18 1F 26 2D 34  3B 42 49 50 08 00 45 6C   .....&-4;BIP..El\r\n"));
    EXPECT_TRUE(third.ends_with(
        "05D0  B3 BA C1 C8 CF D6 DD E4  EB F2 F9 00 07 0E 15 1C   ................\r\n"
        "05E0  23 2A 31 38 3F 46 4D 54  5B 62                     #*18?FMT[b\r\n"
        "\r\n"
        "\r\n"));
    EXPECT_TRUE(holdsDumpsOf(job->fileName, frames));
    EXPECT_EQ(sink.events, (std::vector<std::string>{"start 1616", "progress 42", "progress 102", "progress 1616", "end"}));
    EXPECT_EQ(fe.statuses, std::vector<std::string>{"1:Dump complete!"});
}

TEST_F(DumpTest, PacketListDumpCancelledDuringTheFirstFrameHoldsOneDump) {
    const std::vector<std::vector<std::uint8_t>> frames = {testFrame(60, 1), testFrame(61, 2), testFrame(62, 3)};
    addRows(frames);
    sink.cancelAt = 1;
    startDumpPacketList(state, job).join();
    EXPECT_TRUE(holdsDumpsOf(job->fileName, {frames[0]}));
    EXPECT_EQ(sink.events, (std::vector<std::string>{"start 183", "progress 60", "end"}));
    EXPECT_EQ(fe.statuses, std::vector<std::string>{"1:Dump complete!"});
}

TEST_F(DumpTest, EmptyListDumpsAnEmptyFile) {
    startDumpPacketList(state, job).join();
    EXPECT_EQ(readAll(job->fileName), "");
    EXPECT_TRUE(std::filesystem::exists(job->fileName));
    EXPECT_EQ(sink.events, (std::vector<std::string>{"start 0", "end"}));
}

TEST_F(DumpTest, ChainDumpCancelledAfterTheSecondNodeStillReleasesTheChain) {
    const std::vector<std::vector<std::uint8_t>> frames = {testFrame(60, 1), testFrame(70, 2), testFrame(80, 3)};
    fillChain(frames);
    sink.cancelAt = 2;
    startDumpBufferedChain(state, job).join();
    EXPECT_TRUE(holdsDumpsOf(job->fileName, {frames[0], frames[1]}));
    EXPECT_EQ(sink.events, (std::vector<std::string>{"start 210", "progress 60", "progress 130", "end"}));
    EXPECT_TRUE(state.capture.chain.empty());
    EXPECT_EQ(state.capture.byteTotal, 0);
    EXPECT_EQ(fe.statuses, std::vector<std::string>{"1:Buffer and Dump session complete!"});
}

TEST_F(DumpTest, ChainDumpWritesEveryNode) {
    const std::vector<std::vector<std::uint8_t>> frames = {testFrame(42, 1), testFrame(1514, 2)};
    fillChain(frames);
    ASSERT_TRUE(dumpBufferedChain(state, *job));
    EXPECT_TRUE(holdsDumpsOf(job->fileName, frames));
    EXPECT_TRUE(state.capture.chain.empty());
}

TEST_F(DumpTest, FileThatCannotBeCreatedOnlyEndsTheJob) {
    job->fileName = dir.file("missing/dump.txt");
    addRows({testFrame(60)});
    fillChain({testFrame(60)});
    EXPECT_FALSE(dumpPacketList(state, *job));
    EXPECT_FALSE(dumpBufferedChain(state, *job));
    EXPECT_EQ(sink.events, (std::vector<std::string>{"end", "end"}));
    EXPECT_TRUE(fe.statuses.empty());
    EXPECT_EQ(state.capture.chain.count(), 1u);
}

TEST_F(DumpTest, FailedWritesAreNotReportedAsComplete) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    job->fileName = "/dev/full";
    addRows({testFrame(60), testFrame(61)});
    fillChain({testFrame(60), testFrame(61)});
    EXPECT_FALSE(dumpPacketList(state, *job));
    EXPECT_FALSE(dumpBufferedChain(state, *job));
    EXPECT_TRUE(fe.statuses.empty());
    EXPECT_EQ(std::count(sink.events.begin(), sink.events.end(), "end"), 2);
    EXPECT_TRUE(state.capture.chain.empty());  // released as after a cancel
}

TEST_F(DumpTest, ProgressWindowGivenToTheWorkerLivesUntilItEnds) {
    struct Window : ProgressSink {
        std::shared_ptr<std::vector<std::string>> seen = std::make_shared<std::vector<std::string>>();
        void start(std::int64_t) override { seen->push_back("start"); }
        void progress(std::int64_t) override { seen->push_back("progress"); }
        void end() override { seen->push_back("end"); }
    };
    addRows({testFrame(60)});
    auto window = std::make_shared<Window>();
    const auto seen = window->seen;
    std::weak_ptr<Window> watch = window;
    auto fresh = std::make_shared<ProgressJob>();
    fresh->fileName = job->fileName;
    std::thread worker = startDumpPacketList(state, fresh, std::move(window));
    worker.join();
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(*seen, (std::vector<std::string>{"start", "progress", "end"}));
}

TEST_F(DumpTest, ClearWaitsForARunningPacketListDump) {
    std::vector<std::vector<std::uint8_t>> frames;
    for (int i = 0; i < 20; ++i) frames.push_back(testFrame(60 + i, static_cast<std::uint8_t>(i)));
    addRows(frames);
    std::atomic<bool> cleared{false};
    std::atomic<pid_t> clearerId{0};
    std::thread clearer;
    sink.onProgress = [&] {
        if (clearer.joinable()) return;
        clearer = std::thread([&] {
            clearerId = kernelThreadId();
            state.packets.clear();
            cleared = true;
        });
        // Until the clearer is asleep inside clear(), or has got through it.
        EXPECT_TRUE(waitUntil([&] { return cleared || (clearerId != 0 && threadSleeps(clearerId)); }));
        EXPECT_FALSE(cleared);  // held off by the dump's lease
    };
    startDumpPacketList(state, job).join();
    clearer.join();
    EXPECT_TRUE(holdsDumpsOf(job->fileName, frames));
    EXPECT_EQ(state.packets.size(), 0u);
}

}  // namespace
}  // namespace corvane

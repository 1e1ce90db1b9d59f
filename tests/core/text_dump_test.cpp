// Text dumps of the packet list and of the buffered chain: layout, progress, cancelling, the
// release of the chain, and a file that cannot be created.
#include <gtest/gtest.h>

#include "capture/dispatcher.h"
#include "decode/hex_dump.h"
#include "files/file_workers.h"
#include "files/text_dump.h"
#include "files_test_support.h"

namespace corvane {
namespace {

using namespace testing_files;

std::string dumps(const std::vector<std::vector<std::uint8_t>>& frames) {
    std::string out;
    std::uint32_t n = 0;
    for (const auto& f : frames) {
        appendDumpHeader(out, ++n);
        appendHexDump(out, f);
    }
    return out;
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
    // The exact start of a file: the header of frame 1, the column header, the first line.
    std::vector<std::uint8_t> first(42, 0x41);
    first[12] = 0x08;
    const std::vector<std::vector<std::uint8_t>> frames = {first, testFrame(60, 2), testFrame(1514, 3)};
    addRows(frames);
    startDumpPacketList(state, job).join();
    const std::string text = readAll(job->fileName);
    EXPECT_EQ(text, dumps(frames));
    EXPECT_TRUE(text.starts_with(
        "- - - - - - - - - - - - - - - - Frame 1 - - - - - - - - - - - - - - - - -\r\n\r\n\r\n\r\n"
        "ADDR  HEX                                                ASCII\r\n"
        "0000  41 41 41 41 41 41 41 41  41 41 41 41 08 41 41 41   AAAAAAAAAAAA.AAA\r\n"));
    EXPECT_NE(text.find("Frame 3 - - "), std::string::npos);
    EXPECT_TRUE(text.ends_with("\r\n\r\n\r\n"));
    EXPECT_EQ(sink.events, (std::vector<std::string>{"start 1616", "progress 42", "progress 102", "progress 1616", "end"}));
    EXPECT_EQ(fe.statuses, std::vector<std::string>{"1:Dump complete!"});
}

TEST_F(DumpTest, PacketListDumpCancelledDuringTheFirstFrameHoldsOneDump) {
    const std::vector<std::vector<std::uint8_t>> frames = {testFrame(60, 1), testFrame(61, 2), testFrame(62, 3)};
    addRows(frames);
    sink.cancelAt = 1;
    startDumpPacketList(state, job).join();
    EXPECT_EQ(readAll(job->fileName), dumps({frames[0]}));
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
    EXPECT_EQ(readAll(job->fileName), dumps({frames[0], frames[1]}));
    EXPECT_EQ(sink.events, (std::vector<std::string>{"start 210", "progress 60", "progress 130", "end"}));
    EXPECT_TRUE(state.capture.chain.empty());
    EXPECT_EQ(state.capture.byteTotal, 0);
    EXPECT_EQ(fe.statuses, std::vector<std::string>{"1:Buffer and Dump session complete!"});
}

TEST_F(DumpTest, ChainDumpWritesEveryNode) {
    const std::vector<std::vector<std::uint8_t>> frames = {testFrame(42, 1), testFrame(1514, 2)};
    fillChain(frames);
    ASSERT_TRUE(dumpBufferedChain(state, *job));
    EXPECT_EQ(readAll(job->fileName), dumps(frames));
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
    std::thread clearer;
    sink.onProgress = [&] {
        if (clearer.joinable()) return;
        clearer = std::thread([&] {
            state.packets.clear();
            cleared = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_FALSE(cleared);
    };
    startDumpPacketList(state, job).join();
    clearer.join();
    EXPECT_EQ(readAll(job->fileName), dumps(frames));
    EXPECT_EQ(state.packets.size(), 0u);
}

}  // namespace
}  // namespace corvane

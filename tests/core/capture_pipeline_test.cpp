// The road of a frame into the packet list: arrival path, dispatcher, row insertion, row cap and
// the end-of-capture decisions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "app_state.h"
#include "capture/arrival.h"
#include "capture/dispatcher.h"

namespace corvane {
namespace {

class RecordingFrontEnd : public FrontEnd {
public:
    void status(int part, std::string_view text) override { statuses.emplace_back(std::to_string(part) + ":" + std::string(text)); }
    void message(std::string_view, std::string_view text, MessageIcon) override { messages.emplace_back(text); }
    void rowsAdded(std::size_t first, std::size_t count) override { rowNotices += count; lastRow = first; }
    EndOfCaptureDecision endOfCapture() override {
        ++dialogs;
        return decision;
    }
    std::vector<std::string> statuses, messages;
    std::size_t rowNotices = 0, lastRow = 0;
    int dialogs = 0;
    EndOfCaptureDecision decision;
};

struct Pipeline : ::testing::Test {
    Pipeline() {
        state.frontEnd = &fe;
        state.clock = [] { return PacketTime{2026, 12, 4, 31, 23, 59, 58, 7}; };
    }
    AppState state;
    RecordingFrontEnd fe;
};

std::vector<std::uint8_t> frameOf(std::size_t length, std::uint16_t word12 = 0x0806) {
    std::vector<std::uint8_t> f(length, 0);
    if (length > 13) {
        f[12] = static_cast<std::uint8_t>(word12 >> 8);
        f[13] = static_cast<std::uint8_t>(word12);
    }
    return f;
}

TEST_F(Pipeline, FramesShorterThan42BytesAreCountedButNeverListed) {
    state.capture.stopFlag = 0;
    EXPECT_TRUE(frameArrived(state, 0, frameOf(41)));
    EXPECT_EQ(state.capture.framesReceived, 1u);
    EXPECT_EQ(state.capture.bytesReceived, 41u);
    EXPECT_EQ(state.packets.size(), 0u);
    EXPECT_TRUE(frameArrived(state, 0, frameOf(42)));
    ASSERT_EQ(state.packets.size(), 1u);
    EXPECT_EQ(state.packets.text(0, ColTimestamp), "23:59:58:007");
    EXPECT_EQ(state.packets.text(0, ColSize), "42");
    EXPECT_EQ(state.packets.text(0, ColMessage), "");
    EXPECT_EQ(fe.statuses.back(), "2:1 packets / 42 bytes decoded");
    EXPECT_EQ(fe.rowNotices, 1u);
}

// A capture to file runs on far past 2 GiB: the byte figures go on counting, never negative.
TEST_F(Pipeline, ByteFiguresPastTwoGibibytes) {
    state.capture.stopFlag = 0;
    state.capture.byteTotal = (std::int64_t{1} << 31) - 10;
    EXPECT_TRUE(frameArrived(state, 0, frameOf(60)));
    EXPECT_EQ(fe.statuses.back(), "2:1 packets / 2147483698 bytes decoded");
    state.capture.bufferAndDump = 1;
    EXPECT_TRUE(frameArrived(state, 0, frameOf(60)));
    EXPECT_EQ(fe.statuses.back(), "1:2147483758 bytes captured");
    state.capture.chain.clear();
}

TEST_F(Pipeline, ArrivalPathStopsOnStopFlagAndFailedReads) {
    state.capture.stopFlag = 1;
    EXPECT_FALSE(frameArrived(state, 0, frameOf(60)));
    state.capture.stopFlag = 0;
    EXPECT_FALSE(frameArrived(state, 5, frameOf(60)));  // failed read: slot retires, nothing counted
    EXPECT_EQ(state.capture.framesReceived, 0u);
    EXPECT_EQ(state.packets.size(), 0u);
}

TEST(FrameKind, WordAtOffset12DecidesBetweenEthernetIIAnd8023) {
    struct Case { std::uint16_t word12, word20, type; std::uint32_t offset; };
    const Case cases[] = {{1500, 0x0800, 0x0800, 22}, {1501, 0x0800, 1501, 14}, {0x0800, 0, 0x0800, 14}, {0, 0x0806, 0x0806, 22}};
    for (const Case& c : cases) {
        auto f = frameOf(60, c.word12);
        f[20] = static_cast<std::uint8_t>(c.word20 >> 8);
        f[21] = static_cast<std::uint8_t>(c.word20);
        FrameKind k = frameKind(f);
        EXPECT_EQ(k.frameType, c.type) << c.word12;
        EXPECT_EQ(k.payloadOffset, c.offset) << c.word12;
    }
}

TEST_F(Pipeline, RowCapStopsAfterThe65001stRowButImportsKeepAddingRows) {
    const auto f = frameOf(60);
    state.capture.stopFlag = 0;
    for (std::uint32_t i = 0; i < kRowCap; ++i) dispatchFrame(state, {}, f, false);
    EXPECT_EQ(state.capture.stopFlag, 0);  // the 65000th row does not stop
    dispatchFrame(state, {}, f, false);
    EXPECT_EQ(state.capture.stopFlag, 1);
    EXPECT_EQ(state.packets.size(), kRowCap + 1);
    dispatchFrame(state, {}, f, false);  // not refused: the cap only raises the flag
    EXPECT_EQ(state.packets.size(), kRowCap + 2);

    // Start without Clear: the first listed row stops the capture again, and the arrival path says
    // not to re-issue the read that delivered it.
    state.capture.resetForStart();
    EXPECT_FALSE(frameArrived(state, 0, f));
    EXPECT_EQ(state.capture.stopFlag, 1);
}

TEST_F(Pipeline, BufferAndDumpKeepsFramesAndViewReplaysThemInOrder) {
    state.capture.bufferAndDump = 1;
    state.capture.stopFlag = 0;
    const std::size_t lengths[] = {60, 30, 1514};
    for (std::size_t n : lengths) {
        auto f = frameOf(n);
        if (n > 20) f[20] = static_cast<std::uint8_t>(n);  // tell the frames apart
        frameArrived(state, 0, f);
    }
    EXPECT_EQ(state.packets.size(), 0u);
    EXPECT_EQ(state.capture.chain.count(), 3u);
    EXPECT_EQ(state.capture.byteTotal, 1604);
    EXPECT_EQ(fe.statuses.back(), "1:1604 bytes captured");

    state.capture.stopFlag = 1;
    fe.decision = {EndOfCaptureChoice::View, {}};
    std::thread t = handleEndOfCapture(state);
    EXPECT_FALSE(t.joinable());
    EXPECT_EQ(fe.dialogs, 1);
    ASSERT_EQ(state.packets.size(), 2u);  // the 30-byte frame is dropped by the dispatcher
    EXPECT_EQ(state.packets.text(0, ColSize), "60");
    EXPECT_EQ(state.packets.text(1, ColSize), "1514");
    EXPECT_TRUE(state.capture.chain.empty());
    EXPECT_EQ(state.capture.byteTotal, 0);
}

TEST_F(Pipeline, EndOfCaptureCancelDiscardsAndAnEmptyChainAsksNothing) {
    std::thread none = handleEndOfCapture(state);
    EXPECT_EQ(fe.dialogs, 0);

    state.capture.bufferAndDump = 1;
    state.capture.stopFlag = 0;
    frameArrived(state, 0, frameOf(60));
    state.capture.stopFlag = 1;
    // "Save to Disk" with the chooser cancelled behaves as Cancel.
    fe.decision = {EndOfCaptureChoice::SaveToDisk, {}};
    std::thread t = handleEndOfCapture(state);
    EXPECT_FALSE(t.joinable());
    EXPECT_EQ(fe.dialogs, 1);
    EXPECT_TRUE(state.capture.chain.empty());
    EXPECT_EQ(state.capture.byteTotal, 0);
    EXPECT_EQ(state.packets.size(), 0u);
}

// A Start may follow as soon as the capture thread has handed the chain to its dump: the dump
// owns what it writes, and the new capture buffers into a fresh chain.
TEST_F(Pipeline, SaveToDiskDumpOwnsTheChainItWrites) {
    // The dump thread and this one both report: a front end that takes a lock.
    struct LockedFrontEnd : RecordingFrontEnd {
        std::mutex mutex;
        void status(int part, std::string_view text) override {
            std::lock_guard lock(mutex);
            RecordingFrontEnd::status(part, text);
        }
    } locked;
    state.frontEnd = &locked;
    state.capture.bufferAndDump = 1;
    state.capture.stopFlag = 0;
    for (int i = 0; i < 3; ++i) frameArrived(state, 0, frameOf(60));
    state.capture.stopFlag = 1;
    const std::string path = ::testing::TempDir() + "/chain-owned-dump.txt";
    locked.decision = {EndOfCaptureChoice::SaveToDisk, path};
    std::thread dump = handleEndOfCapture(state);
    ASSERT_TRUE(dump.joinable());
    // Handed over before the dump runs, whatever the thread's schedule.
    EXPECT_TRUE(state.capture.chain.empty());
    EXPECT_EQ(state.capture.byteTotal, 0);
    state.capture.resetForStart();
    for (int i = 0; i < 2; ++i) frameArrived(state, 0, frameOf(70));
    dump.join();
    EXPECT_EQ(state.capture.chain.count(), 2u);  // the new capture's frames are untouched
    EXPECT_EQ(state.capture.byteTotal, 140);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
    std::fclose(f);
    std::remove(path.c_str());
    std::size_t headers = 0;
    for (std::size_t at = 0; (at = text.find(" Frame ", at)) != std::string::npos; ++at) ++headers;
    EXPECT_EQ(headers, 3u);
    EXPECT_NE(std::find(locked.statuses.begin(), locked.statuses.end(), "1:Buffer and Dump session complete!"),
              locked.statuses.end());
}

TEST(PacketTimeCodec, RoundTripsAndCivilDates) {
    PacketTime t{2026, 12, 4, 31, 23, 59, 58, 999};
    EXPECT_EQ(decodePacketTime(encodePacketTime(t)), t);
    EXPECT_EQ(encodePacketTime(t)[0], 0xEA);  // 2026 = 0x07EA, little-endian
    EXPECT_EQ(encodePacketTime(t)[1], 0x07);
    const PacketTime epoch = packetTimeFromEpoch(0, 0);
    EXPECT_EQ(epoch, (PacketTime{1970, 1, 4, 1, 0, 0, 0, 0}));
    const PacketTime leap = packetTimeFromEpoch(951782400 + 86399, 5);  // 2000-02-29 23:59:59
    EXPECT_EQ(leap, (PacketTime{2000, 2, 2, 29, 23, 59, 59, 5}));
    EXPECT_EQ(epochFromPacketTime(leap), 951782400 + 86399);
    EXPECT_EQ(decodePacketTime(std::vector<std::uint8_t>(15, 0xFF)), PacketTime{});
}

}  // namespace
}  // namespace corvane

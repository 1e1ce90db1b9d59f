#include "platform/capture_engine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app_state.h"
#include "capture/arrival.h"
#include "platform/raw_send.h"
#include "veth_namespace.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;
using testing::runningAsRoot;
using testing::VethNamespace;

class RecordingFrontEnd : public FrontEnd {
public:
    void status(int part, std::string_view text) override {
        std::lock_guard lock(mutex);
        if (part == 0) statuses.emplace_back(text);
    }
    void message(std::string_view caption, std::string_view text, MessageIcon icon) override {
        std::lock_guard lock(mutex);
        messages.push_back({std::string(caption), std::string(text), icon});
    }
    EndOfCaptureDecision endOfCapture() override {
        ++endOfCaptureCalls;
        return decision;
    }
    struct Message {
        std::string caption, text;
        MessageIcon icon;
    };
    std::vector<std::string> statusTexts() {
        std::lock_guard lock(mutex);
        return statuses;
    }
    std::mutex mutex;
    std::vector<std::string> statuses;
    std::vector<Message> messages;
    EndOfCaptureDecision decision{EndOfCaptureChoice::View, {}};
    int endOfCaptureCalls = 0;
};

// A frame of the given length with a local-experimental EtherType, so the kernel leaves it alone,
// and bytes that say which frame it is.
std::vector<std::uint8_t> testFrame(std::size_t length, std::uint8_t mark) {
    std::vector<std::uint8_t> f(length);
    for (std::size_t i = 0; i < 6; ++i) f[i] = 0xFF;
    const std::uint8_t source[6] = {0x02, 0xC0, 0xCA, 0x90, 0x00, mark};
    std::copy(source, source + 6, f.begin() + 6);
    f[12] = 0x88;
    f[13] = 0xB5;
    for (std::size_t i = 14; i < length; ++i) f[i] = static_cast<std::uint8_t>(i * 7 + mark);
    return f;
}

// The frames of the packet list that came from testFrame (anything the kernel sends is skipped).
std::vector<std::vector<std::uint8_t>> listedTestFrames(const AppState& state) {
    std::vector<std::vector<std::uint8_t>> out;
    for (std::size_t i = 0; i < state.packets.size(); ++i) {
        auto f = state.packets.record(i).frame();
        if (f.size() >= 14 && f[6] == 0x02 && f[7] == 0xC0 && f[8] == 0xCA && f[12] == 0x88 && f[13] == 0xB5)
            out.emplace_back(f.begin(), f.end());
    }
    return out;
}

template <typename Pred>
bool waitFor(Pred pred, std::chrono::milliseconds limit = 5000ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

class LiveCapture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!runningAsRoot()) GTEST_SKIP() << "live capture needs root (a veth pair in a network namespace)";
        net = std::make_unique<VethNamespace>(tag());
        ASSERT_TRUE(net->ok()) << "could not make the namespace " << net->name;
        ASSERT_TRUE(net->enter());
        state.frontEnd = &fe;
    }
    void TearDown() override {
        sender.reset();
        net.reset();
    }
    virtual std::string tag() const { return "e"; }

    // Starts a capture on the capture end and waits until it listens.
    void startCapture(CaptureEngine& engine) {
        state.capture.resetForStart();
        ASSERT_TRUE(engine.start(net->captureEnd));
        ASSERT_TRUE(waitFor([&] { return state.capture.runningFlag.load() == 1 || !engine.running(); }));
        ASSERT_EQ(state.capture.runningFlag.load(), 1) << "capture did not start";
    }
    void send(const std::vector<std::uint8_t>& frame) {
        if (!sender) sender = std::make_unique<testing::FrameSender>(net->sendEnd);
        ASSERT_TRUE(sender->send(frame));
    }

    RecordingFrontEnd fe;
    AppState state;
    std::unique_ptr<VethNamespace> net;
    std::unique_ptr<testing::FrameSender> sender;
};

TEST_F(LiveCapture, FramesFromThePeerBecomeRowsWithTheirBytes) {
    const std::vector<std::vector<std::uint8_t>> frames = {testFrame(60, 1), testFrame(100, 2), testFrame(1514, 3),
                                                           testFrame(42, 4)};
    CaptureEngine engine(state);
    startCapture(engine);
    EXPECT_FALSE(engine.start(net->captureEnd)) << "a second capture thread must not start";
    // Sent the way the packet generator sends: one open, inject and close per frame.
    for (const auto& f : frames) EXPECT_EQ(sendRawFrame(net->sendEnd, f, fe), RawSendResult::Sent);
    EXPECT_TRUE(waitFor([&] { return listedTestFrames(state).size() >= frames.size(); }));
    state.capture.stopFlag = 1;
    engine.join();

    EXPECT_EQ(listedTestFrames(state), frames);
    // The row texts of the first test frame: time "hh:mm:ss:mmm" and the size.
    for (std::size_t i = 0; i < state.packets.size(); ++i) {
        if (state.packets.record(i).length != 100) continue;
        EXPECT_EQ(state.packets.text(i, ColSize), "100");
        EXPECT_EQ(state.packets.text(i, ColTimestamp).size(), 12u);
        EXPECT_EQ(state.packets.text(i, ColMessage), "");
    }
    EXPECT_GE(state.capture.framesReceived.load(), frames.size());
    EXPECT_EQ(state.capture.runningFlag.load(), 0);
    EXPECT_GE(engine.stats().received, frames.size());
    const auto statuses = fe.statusTexts();
    ASSERT_GE(statuses.size(), 2u);
    EXPECT_EQ(statuses.front(), "Listening...");
    EXPECT_EQ(statuses.back(), "Stopped");
    EXPECT_TRUE(fe.messages.empty());
    EXPECT_EQ(engine.readError(), "");
}

TEST_F(LiveCapture, StopWithoutTrafficEndsWithinAboutASecond) {
    CaptureEngine engine(state);
    startCapture(engine);
    const auto t0 = std::chrono::steady_clock::now();
    state.capture.stopFlag = 1;
    engine.join();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 2s);
    EXPECT_FALSE(engine.running());
    EXPECT_EQ(fe.statusTexts().back(), "Stopped");
    // The engine can be started again once the thread has ended.
    startCapture(engine);
    state.capture.stopFlag = 1;
    engine.join();
}

TEST_F(LiveCapture, RowCapStopsTheCapture) {
    // Rows are counted across captures until the list is cleared; one more row passes the cap.
    state.capture.rowsAdded = kRowCap;
    CaptureEngine engine(state);
    startCapture(engine);
    send(testFrame(60, 9));
    EXPECT_TRUE(waitFor([&] { return !engine.running(); }));
    state.capture.stopFlag = 1;
    engine.join();
    EXPECT_EQ(listedTestFrames(state).size(), 1u);
    EXPECT_EQ(fe.statusTexts().back(), "Stopped: Max. count reached");
}

TEST_F(LiveCapture, BufferAndDumpKeepsEveryFrameAndReplaysAfterTheEnd) {
    std::vector<std::vector<std::uint8_t>> frames;
    for (int i = 0; i < 2000; ++i) frames.push_back(testFrame(60 + static_cast<std::size_t>(i) % 1455, static_cast<std::uint8_t>(i)));
    state.capture.bufferAndDump = 1;
    CaptureEngine engine(state);
    int runningAtNotice = -1;
    std::size_t rowsAtNotice = 99;
    engine.onEnded = [&] {
        runningAtNotice = state.capture.runningFlag.load();
        rowsAtNotice = state.packets.size();
        std::thread dump = handleEndOfCapture(state);
        if (dump.joinable()) dump.join();
    };
    startCapture(engine);
    for (const auto& f : frames) send(f);
    EXPECT_TRUE(waitFor([&] { return state.capture.framesReceived.load() >= frames.size(); }));
    state.capture.stopFlag = 1;
    engine.join();

    EXPECT_EQ(runningAtNotice, 0) << "the notice comes after the adapter is closed";
    EXPECT_EQ(rowsAtNotice, 0u) << "nothing is listed while buffering";
    EXPECT_EQ(fe.endOfCaptureCalls, 1);
    EXPECT_EQ(listedTestFrames(state), frames);
    EXPECT_TRUE(state.capture.chain.empty());
    EXPECT_EQ(state.capture.byteTotal.load(), 0);
    EXPECT_EQ(fe.statusTexts().front(), "Listening (no display)...");
}

// A sink that ends the capture at its 10th row, as `capture -c N -w` does: the read that the stop
// breaks off still ends its batch, so the sink is told (and pushes its file) and the figures of
// the rows past the cap are brought up to date.
TEST_F(LiveCapture, ReadBrokenOffByAStopStillEndsItsBatch) {
    struct StoppingSink : RowSink {
        explicit StoppingSink(CaptureState& c) : capture(c) {}
        void rowListed(const PacketTime& time, std::span<const std::uint8_t> frame, const FrameOrigin* origin) override {
            // Each frame comes with the adapter's exact time (its millisecond is the row's) and length.
            exact += origin && origin->originalLength == frame.size() && origin->time.nanoseconds % 1000 == 0 &&
                     origin->time.nanoseconds / 1'000'000 == time.millisecond;
            if (++rows == 10) capture.stopFlag = 1;
        }
        std::uint32_t exact = 0;
        void batchEnded() override { ++batches; }
        CaptureState& capture;
        std::uint32_t rows = 0;
        int batches = 0;
    } sink(state.capture);
    state.capture.rowsAdded = kRowCap + 1;  // the list is full: rows go to the sink alone
    state.rowSink.store(&sink);
    CaptureEngine engine(state);
    startCapture(engine);
    for (int i = 0; i < 200; ++i) send(testFrame(60, static_cast<std::uint8_t>(i)));
    EXPECT_TRUE(waitFor([&] { return !engine.running(); }));
    state.capture.stopFlag = 1;
    engine.join();
    state.rowSink.store(nullptr);
    EXPECT_EQ(sink.rows, 10u);
    EXPECT_EQ(sink.exact, 10u);
    EXPECT_EQ(state.capture.rowsAdded.load(), kRowCap + 1 + 10);
    EXPECT_GE(sink.batches, 1);
}

TEST_F(LiveCapture, AdapterThatGoesAwayEndsTheCaptureAndSaysWhy) {
    // Removed at once, or taken down first and removed a moment later (as a slow schedule of the
    // one removal can look to the capture).
    const std::string removals[] = {
        "ip -n " + net->name + " link del " + net->captureEnd,
        "ip -n " + net->name + " link set " + net->captureEnd + " down && sleep 0.5 && ip -n " + net->name +
            " link del " + net->captureEnd,
    };
    for (const std::string& removal : removals) {
        SCOPED_TRACE(removal);
        if (!net) {
            net = std::make_unique<VethNamespace>(tag());
            ASSERT_TRUE(net->ok() && net->enter());
        }
        CaptureEngine engine(state);
        startCapture(engine);
        ASSERT_EQ(std::system(removal.c_str()), 0);
        EXPECT_TRUE(waitFor([&] { return !engine.running(); }, 30s));
        state.capture.stopFlag = 1;
        engine.join();
        EXPECT_FALSE(engine.readError().empty());
        EXPECT_FALSE(engine.failed()) << "the capture had started";
        EXPECT_EQ(fe.statusTexts().back(), "Stopped");
        net.reset();
    }
}

TEST(CaptureEngineOpen, UnknownAdapterShowsTheOpenFailureText) {
    RecordingFrontEnd fe;
    AppState state;
    state.frontEnd = &fe;
    CaptureEngine engine(state);
    bool ended = false;
    engine.onEnded = [&] { ended = true; };
    state.capture.resetForStart();
    ASSERT_TRUE(engine.start("cvcap-none0"));
    engine.join();
    EXPECT_TRUE(engine.failed());
    EXPECT_EQ(state.capture.stopFlag.load(), 1);
    EXPECT_EQ(state.capture.runningFlag.load(), 0);
    EXPECT_FALSE(ended);
    ASSERT_EQ(fe.messages.size(), 1u);
    const auto& m = fe.messages[0];
    EXPECT_EQ(m.caption, "Corvane 2.0");
    EXPECT_EQ(m.icon, MessageIcon::Error);
    const std::string head = "Could Not Open Adapter; Error 0x";
    ASSERT_GT(m.text.size(), head.size() + 9);
    EXPECT_EQ(m.text.substr(0, head.size()), head);
    const std::string code = m.text.substr(head.size(), 8);
    EXPECT_EQ(code.find_first_not_of("0123456789ABCDEF"), std::string::npos) << code;
    EXPECT_EQ(m.text[head.size() + 8], '\n');
    EXPECT_TRUE(fe.statuses.empty()) << "no Listening or Stopped after a failed open";
}

TEST(CaptureEngineOpen, AdapterWithoutEthernetFramingFailsToStartReception) {
    if (!runningAsRoot()) GTEST_SKIP() << "opening an adapter needs root";
    RecordingFrontEnd fe;
    AppState state;
    state.frontEnd = &fe;
    CaptureEngine engine(state);
    state.capture.resetForStart();
    ASSERT_TRUE(engine.start("any"));  // the all-interfaces device delivers cooked, not Ethernet, headers
    engine.join();
    EXPECT_TRUE(engine.failed());
    EXPECT_EQ(state.capture.stopFlag.load(), 1);
    ASSERT_EQ(fe.messages.size(), 1u);
    EXPECT_EQ(fe.messages[0].text, "Start Reception Failed!");
    EXPECT_EQ(fe.statuses, (std::vector<std::string>{"Listening...", "Stopped"}));
}

// startReading() answers only once the capture reads frames or has failed: an adapter that does
// not exist or cannot be read is refused, a working one is already reading when it returns.
TEST(CaptureEngineOpen, StartReadingWaitsForTheOpenResult) {
    struct Case {
        const char* adapter;
        bool needsRoot;
    } cases[] = {{"cvcap-none0", false}, {"any", true}};
    for (const Case& c : cases) {
        if (c.needsRoot && !runningAsRoot()) continue;
        RecordingFrontEnd fe;
        AppState state;
        state.frontEnd = &fe;
        CaptureEngine engine(state);
        state.capture.resetForStart();
        EXPECT_FALSE(engine.startReading(c.adapter)) << c.adapter;
        engine.join();
        EXPECT_TRUE(engine.failed()) << c.adapter;
        EXPECT_EQ(fe.messages.size(), 1u) << c.adapter;
    }
}

TEST_F(LiveCapture, StartReadingReturnsWhileTheCaptureReads) {
    CaptureEngine engine(state);
    for (int run = 0; run < 2; ++run) {
        state.capture.resetForStart();
        ASSERT_TRUE(engine.startReading(net->captureEnd)) << run;
        EXPECT_EQ(state.capture.runningFlag.load(), 1) << run;
        EXPECT_FALSE(engine.startReading(net->captureEnd)) << "a second capture thread must not start";
        state.capture.stopFlag = 1;
        engine.join();
    }
    EXPECT_FALSE(engine.failed());
}

}  // namespace
}  // namespace corvane

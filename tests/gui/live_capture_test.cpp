// Captures on the loopback adapter of a namespace of its own (as root; skipped otherwise).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QMessageBox>
#include <atomic>
#include <filesystem>
#include <thread>

#include "records/packet_time.h"
#include "gui/models/packet_list_model.h"
#include "gui/widgets/traffic_graph_widget.h"
#include "gui_fixture.h"
#include "../platform/tool_namespaces.h"

namespace corvane::gui::test {
namespace {

// UDP datagrams to the discard port on loopback, as long as it lives.
class LoopbackTraffic {
public:
    explicit LoopbackTraffic(int perSecond = 200) {
        thread_ = std::thread([this, perSecond] {
            const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_port = htons(9);
            to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            const char payload[100] = "corvane gui test";
            while (!stop_.load()) {
                ::sendto(fd, payload, sizeof payload, 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
                std::this_thread::sleep_for(std::chrono::microseconds(1000000 / perSecond));
            }
            ::close(fd);
        });
    }
    ~LoopbackTraffic() {
        stop_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class LiveCapture : public GuiTest {
protected:
    // The capture runs on the loopback adapter of a namespace of the test's own, which carries
    // only the test's traffic: the loopback of the host may be flooded by anything else running.
    void SetUp() override {
        if (!isRoot()) GTEST_SKIP() << "capturing needs root";
        net = std::make_unique<tooltest::ToolNamespace>(tooltest::toolPrefix("g"));
        ASSERT_TRUE(net->ok() && net->enter()) << "could not make the namespace " << net->name();
        window("lo").show();
    }
    void TearDown() override {
        state.capture.stopFlag.store(1);
        if (owned) owned->waitForCaptureEnd();
        engine.join();
        net.reset();
    }
    std::unique_ptr<tooltest::ToolNamespace> net;
    MainWindow& w() { return *owned; }
    bool capturing() { return waitFor([&] { return state.capture.runningFlag.load() == 1; }); }
    std::size_t rows() { return static_cast<std::size_t>(w().packetModel()->rowCount()); }
    static std::int64_t millisecondsOf(const PacketTime& t) { return epochFromPacketTime(t) * 1000 + t.millisecond; }
};

TEST_F(LiveCapture, LiveStartListsRowsMovesTheStatisticsAndStopEndsTheTimers) {
    LoopbackTraffic traffic;
    findAction(w(), "start")->trigger();
    ASSERT_TRUE(capturing());
    ASSERT_TRUE(waitFor([&] { return w().statisticsTimerActive() && w().counterRateTimerActive(); }));
    ASSERT_TRUE(waitFor([&] { return rows() > 20; }));
    EXPECT_EQ(w().statusText(0), QStringLiteral("Listening..."));
    EXPECT_TRUE(w().statusText(2).endsWith(QStringLiteral("bytes decoded")));

    // A Start while the capture runs changes nothing.
    const std::uint32_t frames = state.capture.framesReceived.load();
    EXPECT_FALSE(w().startCapture());
    EXPECT_GE(state.capture.framesReceived.load(), frames);

    const int samplesBefore = trafficGraph(w())->graph().count;
    ASSERT_TRUE(waitFor([&] { return !w().statisticsText(MainWindow::TimeElapsed).isEmpty(); }, 2500));
    EXPECT_GT(trafficGraph(w())->graph().count, samplesBefore);
    EXPECT_NE(w().statisticsText(MainWindow::PacketCount), QStringLiteral("0"));
    EXPECT_TRUE(w().statisticsText(MainWindow::Throughput).endsWith(QStringLiteral("bps")));
    EXPECT_TRUE(w().statisticsText(MainWindow::Bytes).contains(QStringLiteral("B")));

    findAction(w(), "stop")->trigger();
    ASSERT_TRUE(waitFor([&] { return !w().statisticsTimerActive() && !w().counterRateTimerActive(); }));
    EXPECT_FALSE(engine.running());
    frontEnd.tick();
    EXPECT_EQ(w().statusText(0), QStringLiteral("Stopped"));
    // Beside the three parts, the kernel's drops of the capture as it ended.
    const CaptureStats kernel = engine.stats();
    EXPECT_GT(kernel.received, 20u);
    EXPECT_EQ(w().dropFigureText(), QStringLiteral("Dropped: %1").arg(kernel.dropped) +
                                        (kernel.ifDropped ? QStringLiteral(" (interface %1)").arg(kernel.ifDropped) : QString()));
    // The boxes keep their last values.
    EXPECT_FALSE(w().statisticsText(MainWindow::PacketCount).isEmpty());
}

TEST_F(LiveCapture, LiveAdapterCommandStopsTheCaptureAndSaysSo) {
    LoopbackTraffic traffic;
    // Without a capture the command only opens the dialog.
    clickInModal(QStringLiteral("Cancel"));
    findAction(w(), "adapter")->trigger();
    frontEnd.tick();
    EXPECT_NE(w().statusText(1), QStringLiteral("Capture stopped to change the adapter"));

    ASSERT_TRUE(w().startCapture());
    ASSERT_TRUE(capturing());
    ASSERT_TRUE(waitFor([&] { return rows() > 0; }));
    clickInModal(QStringLiteral("Cancel"));
    findAction(w(), "adapter")->trigger();
    EXPECT_EQ(state.capture.runningFlag.load(), 0);
    EXPECT_FALSE(engine.running());
    frontEnd.tick();
    EXPECT_EQ(w().statusText(1), QStringLiteral("Capture stopped to change the adapter"));
    frontEnd.tick();  // no late text of the capture covers it
    EXPECT_EQ(w().statusText(1), QStringLiteral("Capture stopped to change the adapter"));
}

TEST_F(LiveCapture, LiveStartRightAfterStopIsRefusedUntilTheCaptureHasEnded) {
    LoopbackTraffic traffic;
    ASSERT_TRUE(w().startCapture());
    ASSERT_TRUE(capturing());
    ASSERT_TRUE(waitFor([&] { return state.capture.framesReceived.load() > 10; }));
    w().stopCapture();
    const std::uint32_t frames = state.capture.framesReceived.load();
    // The old capture thread has not seen the stop flag yet: Start must not clear it.
    EXPECT_FALSE(w().startCapture());
    EXPECT_EQ(state.capture.stopFlag.load(), 1);
    EXPECT_GE(state.capture.framesReceived.load(), frames);  // not reset
    w().waitForCaptureEnd();
    EXPECT_EQ(state.capture.runningFlag.load(), 0);
    ASSERT_TRUE(w().startCapture());
    ASSERT_TRUE(capturing());
    w().stopCapture();
    w().waitForCaptureEnd();
}

TEST_F(LiveCapture, LiveClearDuringACaptureEmptiesTheListAndResumesIt) {
    LoopbackTraffic traffic;
    ASSERT_TRUE(w().startCapture());
    ASSERT_TRUE(capturing());
    ASSERT_TRUE(waitFor([&] { return rows() > 50; }));
    const std::uint32_t frames = state.capture.framesReceived.load();
    // Every row listed so far arrived before this moment.
    const std::int64_t beforeClear = millisecondsOf(state.clock());
    findAction(w(), "clear")->trigger();  // returns once the clearing window has closed
    EXPECT_EQ(state.capture.rowsAdded.load(), 0u);
    ASSERT_TRUE(capturing());  // started again
    EXPECT_EQ(state.capture.stopFlag.load(), 0);
    EXPECT_GE(state.capture.framesReceived.load(), frames);  // the counters were not reset
    // Only rows of the resumed capture are listed: each arrived after the clearing began, and
    // there are no more of them than frames counted since then, however busy loopback is.
    ASSERT_TRUE(waitFor([&] { return rows() > 0; }));
    w().stopCapture();
    w().waitForCaptureEnd();
    frontEnd.tick();
    const std::size_t listed = rows();
    EXPECT_LE(listed, static_cast<std::size_t>(state.capture.framesReceived.load() - frames));
    ASSERT_LE(listed, state.packets.size());
    for (std::size_t i = 0; i < listed; ++i)
        ASSERT_GE(millisecondsOf(state.packets.record(i).time), beforeClear) << "row " << i << " of " << listed;
}

// A buffer-and-dump capture lists nothing while it runs; at its end the user's choice is asked:
// "View" lists the buffered frames, "Save to Disk" writes them to the chosen file.
TEST_F(LiveCapture, LiveBufferAndDumpAsksAtTheEndAndViewsOrSaves) {
    const std::string dumpPath = home.file("buffered.txt");
    for (const EndOfCaptureChoice choice : {EndOfCaptureChoice::View, EndOfCaptureChoice::SaveToDisk}) {
        SCOPED_TRACE(static_cast<int>(choice));
        std::atomic<int> asked{0};
        frontEnd.askEndOfCapture = [&] {
            ++asked;
            return EndOfCaptureDecision{choice, choice == EndOfCaptureChoice::SaveToDisk ? dumpPath : ""};
        };
        findAction(w(), "buffer_and_dump")->trigger();
        {
            LoopbackTraffic traffic;
            ASSERT_TRUE(w().startCapture());
            ASSERT_TRUE(capturing());
            ASSERT_TRUE(waitFor([&] { return state.capture.framesReceived.load() > 10; }));
            w().stopCapture();
            w().waitForCaptureEnd();
        }
        EXPECT_EQ(asked.load(), 1);
        frontEnd.tick();
        if (choice == EndOfCaptureChoice::View) {
            EXPECT_GT(rows(), 10u);
        } else {
            ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(dumpPath); }, 5000));
            EXPECT_GT(std::filesystem::file_size(dumpPath), 0u);
        }
        EXPECT_TRUE(state.capture.chain.empty());
        findAction(w(), "normal_mode")->trigger();
    }
}

TEST_F(LiveCapture, LiveCloseBoxIsRefusedDuringACaptureAndExitStopsIt) {
    ASSERT_TRUE(w().startCapture());
    ASSERT_TRUE(capturing());
    QString text;
    onModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) return false;
        text = box->text();
        box->accept();
        return true;
    });
    w().close();
    EXPECT_EQ(text, QStringLiteral("Packet capture is active.  Please stop capture before exiting program."));
    EXPECT_TRUE(w().isVisible());
    EXPECT_FALSE(w().exited());

    // Rows the capture listed are asked about before the program ends: not saved here.
    onModal([](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box || !box->button(QMessageBox::Discard)) return false;
        box->button(QMessageBox::Discard)->click();
        return true;
    });
    findAction(w(), "exit")->trigger();
    EXPECT_TRUE(w().exited());
    EXPECT_FALSE(engine.running());
    EXPECT_FALSE(w().isVisible());
}

}  // namespace
}  // namespace corvane::gui::test

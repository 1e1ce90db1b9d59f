// How the desktop program ends: File > Exit and the end of the session end it even while a tool
// works, a message box is open or a job runs on a thread; a capture that was never saved is asked
// about when the user closes the window, never when the session ends.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "files/session_file.h"
#include "gui/host_lookup_window.h"
#include "gui/ping_window.h"
#include "gui/traceroute_window.h"
#include "gui_fixture.h"
#include "modal_answers.h"
#include "settings/settings_keys.h"
#include "tools/ipv4_text.h"

namespace corvane::gui::test {
namespace {

// Probes that never get an answer and take their time, as probes of a far host do.
struct SlowProbes {
    std::mutex mutex;
    std::condition_variable cv;
    bool released = false;
    std::atomic<int> probes{0};

    ToolServices services() {
        ToolServices s;
        s.resolve = [](const std::string& name) { return parseDotted(name); };
        s.reverse = [](Ipv4) -> std::optional<std::string> { return std::nullopt; };
        s.probe = [this](ProbeRecord&) {
            ++probes;
            std::unique_lock lock(mutex);
            cv.wait_for(lock, std::chrono::milliseconds(500), [&] { return released; });
        };
        return s;
    }
    ~SlowProbes() {
        std::lock_guard lock(mutex);
        released = true;
        cv.notify_all();
    }
};

void addRows(AppState& state, int rows) {
    for (int i = 0; i < rows; ++i) {
        const std::string address = "10.9.0." + std::to_string(i + 1);
        state.packets.append({}, std::vector<std::uint8_t>(60, 0), {"09:00:00.000", address, "10.9.1.1", "60 B", "UDP", "", ""});
    }
}

using ProgramEndTest = GuiTest;

TEST_F(ProgramEndTest, ExitDuringATraceClosesItsWindowAndEndsAtOnce) {
    MainWindow& main = window();
    SlowProbes probes;
    QPointer<TracerouteWindow> trace = new TracerouteWindow(settings, probes.services(), &main);
    trace->show();
    trace->startWith("10.0.0.9");
    ASSERT_TRUE(waitFor([&] { return probes.probes > 0; }));
    // Its own close box still does nothing while the trace runs.
    EXPECT_FALSE(trace->close());
    EXPECT_TRUE(trace->isVisible());

    QElapsedTimer clock;
    clock.start();
    findAction(main, "exit")->trigger();
    EXPECT_TRUE(main.exited());
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_TRUE(waitFor([&] { return trace.isNull(); }));
    EXPECT_FALSE(main.isVisible());
}

// A lookup cancelled by the exit (its window closes) is waited for before the exit has run.
TEST_F(ProgramEndTest, ExitWaitsForALookupItCancelled) {
    MainWindow& main = window();
    std::mutex mutex;
    std::condition_variable cv;
    bool closed = false, exited = false;
    std::vector<std::string> order;
    auto lookup = [&](const std::string&) {
        std::unique_lock lock(mutex);
        cv.wait(lock, [&] { return closed; });
        // Time for an exit that did not wait to run past the lookup, which this wait then sees.
        cv.wait_for(lock, std::chrono::milliseconds(300), [&] { return exited; });
        order.push_back("lookup ended");
        return HostLookupResult{11001, {}};
    };
    auto* hostLookup = new HostLookupWindow(settings, lookup, &main);
    hostLookup->show();
    hostLookup->startWith("slow.test");
    ASSERT_TRUE(hostLookup->lookingUp());
    struct CloseWatch : QObject {
        std::function<void()> closing;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Close) closing();
            return false;
        }
    } watch;
    watch.closing = [&] {
        std::lock_guard lock(mutex);
        closed = true;
        cv.notify_all();
    };
    hostLookup->installEventFilter(&watch);
    QObject::connect(&main, &MainWindow::programExited, [&] {
        std::lock_guard lock(mutex);
        exited = true;
        order.push_back("exited");
        cv.notify_all();
    });
    findAction(main, "exit")->trigger();
    ASSERT_TRUE(main.exited());
    std::lock_guard lock(mutex);
    EXPECT_EQ(order, (std::vector<std::string>{"lookup ended", "exited"}));
}

// What SIGTERM does while a tool's message box is open: the box's own event loop runs the exit.
TEST_F(ProgramEndTest, TheEndOfTheSessionWithAToolsMessageBoxOpenClosesTheBoxFirst) {
    MainWindow& main = window();
    SlowProbes probes;
    QPointer<PingWindow> ping = new PingWindow(settings, probes.services(), &main);
    ping->show();
    int exits = 0;
    QObject::connect(&main, &MainWindow::programExited, [&] { ++exits; });
    QPointer<QMessageBox> seen;
    onModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) return false;
        seen = box;
        EXPECT_EQ(box->text(), "Hostname not found");
        main.exitProgram();
        return true;
    });
    ping->startWith("");  // no host: the worker says so in a box
    ASSERT_TRUE(waitFor([&] { return exits == 1; }));
    // The box was ended before its window went, and both are gone without a fault.
    EXPECT_TRUE(waitFor([&] { return seen.isNull() && ping.isNull(); }));
    EXPECT_TRUE(main.exited());
}

TEST_F(ProgramEndTest, ExitDuringASlowResolveCancelsItAndEndsWithin2Seconds) {
    std::atomic<int> lookups{0};
    ctx.reverseName = [&](std::uint32_t) -> std::optional<std::string> {
        ++lookups;
        // A name service that takes a second per address and answers nothing.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        return std::nullopt;
    };
    MainWindow& main = window();
    addRows(state, 40);
    frontEnd.tick();
    findAction(main, "resolve_ips")->trigger();
    ASSERT_TRUE(waitFor([&] { return lookups > 0; }));
    QElapsedTimer clock;
    clock.start();
    findAction(main, "exit")->trigger();
    EXPECT_TRUE(main.exited());
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_LE(lookups.load(), 3);
}

// The unsaved-capture question: text, buttons and "Don't ask again"; Cancel keeps the program
// running, Save writes the list before the program ends.
TEST_F(ProgramEndTest, ACaptureNeverSavedIsAskedAboutOnExitAndOnTheCloseBox) {
    MainWindow& main = window();
    frontEnd.noticeCaptureStarted();  // what the engine says when a capture starts
    ASSERT_TRUE(waitFor([&] { return main.statisticsTimerActive(); }));
    frontEnd.noticeCaptureEnded();
    addRows(state, 5);
    frontEnd.tick();
    EXPECT_TRUE(main.unsavedCapture());

    const auto answer = [this](QMessageBox::StandardButton button, bool dontAsk, int* asked) {
        onModal([=](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) return false;
            ++*asked;
            EXPECT_EQ(box->windowTitle(), "Corvane 2.0");
            EXPECT_TRUE(box->text().contains("not been saved")) << box->text().toStdString();
            EXPECT_NE(box->button(QMessageBox::Save), nullptr);
            EXPECT_NE(box->button(QMessageBox::Discard), nullptr);
            EXPECT_NE(box->button(QMessageBox::Cancel), nullptr);
            EXPECT_EQ(box->checkBox()->text(), "Don't ask again");
            box->checkBox()->setChecked(dontAsk);
            box->button(button)->click();
            return true;
        });
    };
    int asked = 0;
    answer(QMessageBox::Cancel, true, &asked);
    EXPECT_FALSE(main.requestExit());
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(main.exited());
    EXPECT_EQ(readInt(settings, kKeyAskSaveCapture), 1);  // Cancel takes nothing, not even the check

    answer(QMessageBox::Cancel, false, &asked);
    EXPECT_FALSE(main.close());
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(main.exited());

    const std::string saved = home.file("kept.crv");
    answer(QMessageBox::Save, false, &asked);
    onModal([&](QWidget* modal) {
        auto* chooser = qobject_cast<QFileDialog*>(modal);
        if (!chooser) return false;
        chooser->setDirectory(QString::fromStdString(home.path()));
        chooser->selectFile(QStringLiteral("kept.crv"));
        if (auto* edit = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) edit->setText(QStringLiteral("kept.crv"));
        static_cast<QDialog*>(chooser)->accept();
        return true;
    });
    EXPECT_TRUE(main.close());
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(main.exited());
    AppState back;
    ASSERT_TRUE(importSession(back, saved));
    EXPECT_EQ(back.packets.size(), 5u);
}

TEST_F(ProgramEndTest, DontAskAgainIsKeptAndTheSessionsEndNeverAsks) {
    MainWindow& main = window();
    frontEnd.noticeCaptureStarted();
    ASSERT_TRUE(waitFor([&] { return main.statisticsTimerActive(); }));
    addRows(state, 3);
    int asked = 0;
    onModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) return false;
        ++asked;
        box->checkBox()->setChecked(true);
        box->button(QMessageBox::Discard)->click();
        return true;
    });
    EXPECT_TRUE(main.requestExit());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(readInt(loadSettings(ctx.settingsPath), kKeyAskSaveCapture), 0);

    // A new start with the setting kept: not asked. The session's end never asks at all.
    for (const bool sessionEnd : {false, true}) {
        SCOPED_TRACE(sessionEnd);
        AppState nextState;
        SettingsStore nextSettings = loadSettings(ctx.settingsPath);
        if (sessionEnd) writeInt(nextSettings, kKeyAskSaveCapture, 1);
        GuiFrontEnd nextFrontEnd{nextState};
        CaptureEngine nextEngine{nextState};
        GuiContext next{nextState, nextSettings, ctx.settingsPath, nextEngine, nextFrontEnd};
        auto again = startMainWindow(next, home.path(), std::nullopt);
        ASSERT_NE(again, nullptr);
        nextFrontEnd.noticeCaptureStarted();
        ASSERT_TRUE(waitFor([&] { return again->statisticsTimerActive(); }));
        addRows(nextState, 3);
        ModalAnswers answers;
        if (sessionEnd) again->exitProgram();
        else EXPECT_TRUE(again->requestExit());
        EXPECT_TRUE(again->exited());
        EXPECT_TRUE(answers.boxes.empty());
        EXPECT_EQ(asked, 1);
    }
}

// The real program, ended by SIGTERM while a message box is open (the one about a damaged rules
// file, shown as the window comes up): it ends with status 0.
TEST(ProgramEnd, SigtermWithAMessageBoxOpenEndsWithStatus0) {
    TestHome home;
    std::ofstream(home.file("Corvane.ini")) << "[Packet Capture]\nAdapter=lo\n";
    std::ofstream(home.file("corvane.rules")) << "alert tcp any any -> any any ()\n" << std::string(300, 'x') << "\n";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::execl(CORVANE_GUI_PATH, CORVANE_GUI_PATH, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // The handler is in place once the process catches SIGTERM; the box opens on the window's
    // first turn of its event loop.
    const auto catchesSigterm = [&] {
        std::ifstream status("/proc/" + std::to_string(child) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
        return 0ull;
    };
    const bool ready = waitFor([&] { return std::filesystem::exists(home.file("corvane.rules.bad")) && catchesSigterm(); }, 20000);
    EXPECT_TRUE(ready);
    ::kill(child, SIGTERM);
    int status = 0;
    pid_t ended = 0;
    EXPECT_TRUE(waitFor([&] { return (ended = ::waitpid(child, &status, WNOHANG)) == child; }, 10000));
    if (ended != child) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace corvane::gui::test

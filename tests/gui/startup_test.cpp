#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QLocalServer>
#include <QMenu>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "files/session_export.h"
#include "gui/models/packet_list_model.h"
#include "gui/single_instance.h"
#include "platform/instance_place.h"
#include "gui_fixture.h"

namespace corvane::gui::test {
namespace {

using StartupTest = GuiTest;

AdapterSource oneAdapter() {
    AdapterSource source;
    source.list = [](std::string&) { return std::vector<AdapterInfo>{{"lo", "Loopback"}}; };
    source.properties = [](std::string_view) { return AdapterProperties{}; };
    return source;
}

TEST_F(StartupTest, WithoutAnAdapterTheDialogComesFirstAndCancelEndsTheProgram) {
    clickInModal(QStringLiteral("Cancel"));
    EXPECT_EQ(startMainWindow(ctx, home.path(), std::nullopt, oneAdapter()), nullptr);
    EXPECT_TRUE(ctx.adapter.empty());
}

TEST_F(StartupTest, WithoutAnAdapterSelectNamesTheWindowAfterIt) {
    clickInModal(QStringLiteral("Select"));
    auto w = startMainWindow(ctx, home.path(), std::nullopt, oneAdapter());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(ctx.adapter, "lo");
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Loopback"));
    w->exitProgram();
    // The rectangle goes under the caption at exit; the adapter is kept.
    const SettingsStore saved = loadSettings(ctx.settingsPath);
    EXPECT_TRUE(hasKey(saved, kSectionCapture, "Loopback Rect"));
    EXPECT_EQ(readText(saved, kKeyAdapter), "lo");
    EXPECT_EQ(readText(saved, kKeyAdapterDesc), "Loopback");
}

TEST_F(StartupTest, WithAnAdapterNoDialogAndTheDataFilesAreTheConfigDirectorys) {
    writeText(settings, kKeyAdapter, "eth9");
    writeText(settings, kKeyAdapterDesc, "Ninth");
    MainWindow& w = window();
    EXPECT_EQ(ctx.adapter, "eth9");
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Corvane 2.0"));
    EXPECT_EQ(ctx.portsPath, home.file("corvane.ports"));
    EXPECT_EQ(ctx.rulesPath, home.file("corvane.rules"));
    EXPECT_EQ(state.capture.stopFlag, 1);
    w.exitProgram();
    EXPECT_TRUE(std::filesystem::exists(ctx.portsPath));
    EXPECT_TRUE(std::filesystem::exists(ctx.rulesPath));
    EXPECT_TRUE(std::filesystem::exists(ctx.settingsPath));
}

// The program as started wires every command of the menus, toolbar and pop-up: none looks
// enabled and does nothing, and none is left disabled.
TEST_F(StartupTest, EveryCommandIsWiredAtStart) {
    MainWindow& w = window();
    int commands = 0;
    // The window's commands are its own actions, each with its name.
    for (QAction* a : w.findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (a->isSeparator() || a->menu()) continue;
        ++commands;
        EXPECT_FALSE(a->objectName().isEmpty()) << a->text().toStdString();
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString() << " " << a->text().toStdString();
    }
    EXPECT_EQ(commands, 37);  // the menus', the pop-up's and the toolbar's commands
}

TEST_F(StartupTest, AFileNamedOnTheCommandLineIsImported) {
    const std::string file = home.file("start.crv");
    {
        AppState source;
        std::vector<std::uint8_t> frame(60, 0);
        frame[12] = 0x08;
        for (int i = 0; i < 250; ++i) source.packets.append({}, frame, {"", "", "", "60", "", "", ""});
        ASSERT_TRUE(exportSession(source, file));
    }
    writeText(settings, kKeyAdapter, "lo");
    owned = startMainWindow(ctx, home.path(), file);
    ASSERT_NE(owned, nullptr);
    EXPECT_TRUE(waitFor([&] { return owned->packetModel()->rowCount() == 250; }));
    EXPECT_EQ(owned->packetCellText(249, 3), QStringLiteral("60"));
}

// The single running copy's socket and lock in the test's config directory.
SingleInstance::Options placeIn(const TestHome& home, int answerMilliseconds = 5000) {
    return {home.file("corvane.socket"), home.file("corvane.lock"), static_cast<unsigned>(::geteuid()),
            answerMilliseconds};
}

// A later start on a thread of its own, as it would run in its own process; the outcome once done.
struct LaterStart {
    explicit LaterStart(SingleInstance::Options options)
        : thread([this, options] {
              SingleInstance copy(options);
              outcome = copy.start();
              problem = copy.problem().toStdString();
              done = true;
          }) {}
    ~LaterStart() {
        if (thread.joinable()) thread.join();
    }
    std::atomic<bool> done{false};
    SingleInstance::Outcome outcome{};
    std::string problem;
    std::thread thread;
};

TEST_F(StartupTest, ASecondStartHandsOverToTheFirst) {
    SingleInstance first(placeIn(home));
    EXPECT_EQ(first.start(), SingleInstance::Outcome::First);
    ASSERT_TRUE(first.listening());
    int activations = 0;
    first.onActivate = [&] { ++activations; };
    {
        LaterStart second(placeIn(home));
        EXPECT_TRUE(waitFor([&] { return second.done.load(); }));
        EXPECT_EQ(second.outcome, SingleInstance::Outcome::HandedOver);
    }
    EXPECT_EQ(activations, 1);
}

// What a first start finds at the socket's name, whether the first copy then serves its events,
// and what a later start gets. A stopped (SIGSTOP) or hung first copy accepts connections but
// never answers: the later start waits a short time and says so, and neither ends as handed over
// nor takes the socket. Every first copy that listens still serves the next start afterwards.
TEST_F(StartupTest, SingleCopyCases) {
    using Outcome = SingleInstance::Outcome;
    const std::string socketPath = home.file("corvane.socket");
    struct Case {
        const char* name;
        std::function<void()> leave;  // what is at the socket's name before the first start
        bool hangs;                   // the first copy serves no events while the later start runs
        bool listens;                 // the first copy can be reached
        Outcome later;                // what a later start gets
    } const cases[] = {
        {"nothing", [] {}, false, true, Outcome::HandedOver},
        {"a file left behind", [&] { std::ofstream(socketPath) << "x"; }, false, true, Outcome::HandedOver},
        {"a stale socket of a copy killed with kill -9",
         [&] {
             // Bound and never closed by its owner: it refuses connections, as a dead copy's does.
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
             ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
             ::close(fd);
         },
         false, true, Outcome::HandedOver},
        // The first copy runs, unreachable; a later start must not run as a second copy.
        {"a directory named corvane.socket", [&] { std::filesystem::create_directory(socketPath); }, false, false,
         Outcome::NotAnswering},
        {"a first copy that is stopped or hangs", [] {}, true, true, Outcome::NotAnswering},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        std::filesystem::remove_all(socketPath, ec);
        c.leave();
        auto first = std::make_unique<SingleInstance>(placeIn(home));
        int activations = 0;
        first->onActivate = [&] { ++activations; };
        EXPECT_EQ(first->start(), Outcome::First);
        EXPECT_EQ(first->listening(), c.listens);
        EXPECT_EQ(first->problem().isEmpty(), c.listens) << first->problem().toStdString();
        {
            LaterStart later(placeIn(home, 500));
            if (c.hangs) later.thread.join();
            EXPECT_TRUE(waitFor([&] { return later.done.load(); }));
            EXPECT_EQ(later.outcome, c.later) << later.problem;
            if (c.later == Outcome::NotAnswering) {
                EXPECT_NE(later.problem.find("Corvane is running, but"), std::string::npos);
            }
            if (c.hangs) {
                EXPECT_EQ(later.problem, "Corvane is running, but it does not answer.");
            }
        }
        if (c.listens) {
            EXPECT_TRUE(first->listening());
            EXPECT_TRUE(std::filesystem::is_socket(socketPath));
            LaterStart next(placeIn(home));
            EXPECT_TRUE(waitFor([&] { return next.done.load(); }));
            EXPECT_EQ(next.outcome, Outcome::HandedOver);
            EXPECT_TRUE(waitFor([&] { return activations >= 1; }));
        }
        first.reset();
    }
}

// Many starts at once fill the socket's backlog: every one is handed over, none runs as a copy.
TEST_F(StartupTest, ABurstOfStartsAllHandOver) {
    SingleInstance first(placeIn(home));
    ASSERT_EQ(first.start(), SingleInstance::Outcome::First);
    int activations = 0;
    first.onActivate = [&] { ++activations; };
    constexpr int kStarts = 80;
    std::vector<std::unique_ptr<LaterStart>> starts;
    for (int i = 0; i < kStarts; ++i) starts.push_back(std::make_unique<LaterStart>(placeIn(home, 20000)));
    EXPECT_TRUE(waitFor([&] { return std::all_of(starts.begin(), starts.end(), [](auto& s) { return s->done.load(); }); },
                        30000));
    int handedOver = 0;
    for (auto& s : starts) handedOver += s->outcome == SingleInstance::Outcome::HandedOver;
    EXPECT_EQ(handedOver, kStarts);
    EXPECT_EQ(activations, kStarts);
}

// A start that finds the socket answered by a process of another user hands nothing over.
TEST_F(StartupTest, ASocketOfAnotherUserGetsNoHandOver) {
    SingleInstance first(placeIn(home));
    ASSERT_EQ(first.start(), SingleInstance::Outcome::First);
    int activations = 0;
    first.onActivate = [&] { ++activations; };
    // The later start expects a user id that the running copy does not have.
    SingleInstance::Options stranger = placeIn(home, 2000);
    stranger.userId += 1;
    LaterStart later(stranger);
    EXPECT_TRUE(waitFor([&] { return later.done.load(); }));
    EXPECT_EQ(later.outcome, SingleInstance::Outcome::NotAnswering);
    EXPECT_NE(later.problem.find("is not this user's"), std::string::npos) << later.problem;
    EXPECT_EQ(activations, 0);
}

// A copy that holds the lock but does not listen (on its way in or out) is waited for; once it is
// gone, the waiting start takes its place.
TEST_F(StartupTest, AStartTakesThePlaceOfACopyThatEnds) {
    auto ending = std::make_unique<InstanceLock>(home.file("corvane.lock"));
    ASSERT_EQ(ending->state(), InstanceLock::State::Held);
    LaterStart later(placeIn(home, 10000));
    ending.reset();
    EXPECT_TRUE(waitFor([&] { return later.done.load(); }, 15000));
    EXPECT_EQ(later.outcome, SingleInstance::Outcome::First) << later.problem;
}

}  // namespace
}  // namespace corvane::gui::test

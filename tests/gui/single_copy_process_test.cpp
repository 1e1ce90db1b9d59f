// The desktop program itself, started as separate processes on the offscreen platform: a second
// start hands over and ends with 0; while the first copy is stopped (SIGSTOP) a start says that the
// running copy does not answer instead of ending as handed over, and the socket still serves the
// first copy once it runs again; a config directory others may write to is warned about.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Polls the condition until it holds or the limit passes.
bool within(std::chrono::milliseconds limit, const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// One start of the desktop program with its own config and runtime directories.
class Start {
public:
    Start(const std::string& home, const std::string& runtime, const std::string& err) : err_(err) {
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setenv("CORVANE_HOME", home.c_str(), 1);
            ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
            if (!std::freopen("/dev/null", "w", stdout) || !std::freopen(err.c_str(), "w", stderr)) ::_exit(127);
            ::execl(CORVANE_GUI_PATH, CORVANE_GUI_PATH, static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~Start() {
        if (pid_ > 0 && status_ < 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    // The exit status, or -1 while it still runs after the limit.
    int exitCode(std::chrono::milliseconds limit) {
        within(limit, [this] {
            int st = 0;
            if (status_ < 0 && ::waitpid(pid_, &st, WNOHANG) == pid_)
                status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
            return status_ >= 0;
        });
        return status_;
    }
    void signal(int sig) const { ::kill(pid_, sig); }
    std::string stderrText() const { return readFile(err_); }

private:
    std::string err_;
    pid_t pid_ = -1;
    int status_ = -1;
};

TEST(SingleCopyProcess, AStoppedFirstCopyIsReportedAndStillServesOnceItRuns) {
    if (!fs::exists(CORVANE_GUI_PATH)) GTEST_SKIP() << "the desktop program is not built";
    QTemporaryDir dir;
    const std::string home = dir.filePath(QStringLiteral("home")).toStdString();
    const std::string runtime = dir.filePath(QStringLiteral("run")).toStdString();
    fs::create_directories(home);
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    std::ofstream(home + "/Corvane.ini") << "[Packet Capture]\r\nAdapter=lo\r\nAdapter Desc=Loopback\r\n";
    auto socketThere = [&] {
        for (const auto& entry : fs::directory_iterator(runtime))
            if (fs::is_socket(entry.path() / "corvane.socket")) return true;
        return false;
    };

    Start first(home, runtime, dir.filePath(QStringLiteral("first.err")).toStdString());
    ASSERT_TRUE(within(20s, socketThere)) << first.stderrText();
    {
        Start second(home, runtime, dir.filePath(QStringLiteral("second.err")).toStdString());
        EXPECT_EQ(second.exitCode(20s), 0) << second.stderrText();
    }

    first.signal(SIGSTOP);
    {
        // It reports the copy that does not answer (and then shows the same in a box, which no one
        // closes here), and never ends as handed over.
        Start stopped(home, runtime, dir.filePath(QStringLiteral("stopped.err")).toStdString());
        EXPECT_TRUE(within(20s, [&] { return stopped.stderrText().find("does not answer") != std::string::npos; }))
            << stopped.stderrText();
        EXPECT_EQ(stopped.exitCode(0ms), -1);
    }
    first.signal(SIGCONT);
    {
        Start again(home, runtime, dir.filePath(QStringLiteral("again.err")).toStdString());
        EXPECT_EQ(again.exitCode(20s), 0) << again.stderrText();
    }
    first.signal(SIGTERM);
    EXPECT_EQ(first.exitCode(20s), 0) << first.stderrText();
    EXPECT_FALSE(socketThere());
}

// A config directory that others may write to is warned about at start (on stderr, and in a box
// that no one closes here).
TEST(SingleCopyProcess, AConfigDirectoryOthersCanWriteIsWarnedAbout) {
    if (!fs::exists(CORVANE_GUI_PATH)) GTEST_SKIP() << "the desktop program is not built";
    QTemporaryDir dir;
    const std::string home = dir.filePath(QStringLiteral("home")).toStdString();
    const std::string runtime = dir.filePath(QStringLiteral("run")).toStdString();
    fs::create_directories(home);
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    std::ofstream(home + "/Corvane.ini") << "[Packet Capture]\r\nAdapter=lo\r\nAdapter Desc=Loopback\r\n";
    ::chmod(home.c_str(), 0777);
    Start start(home, runtime, dir.filePath(QStringLiteral("start.err")).toStdString());
    const std::string expected = "corvane: The config directory " + home + " can be written by other users";
    EXPECT_TRUE(within(20s, [&] { return start.stderrText().find(expected) != std::string::npos; }))
        << start.stderrText();
}

}  // namespace

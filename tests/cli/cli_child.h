#pragma once
// corvane-cli run as a child process for the CLI tests: a scratch directory that is also its config
// directory, stdout and stderr captured to files, and waits on its output and its exit.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace corvane::testing {

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A loopback port that was free a moment ago.
inline std::string freeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return std::to_string(ntohs(a.sin_port));
}

// A temporary directory of the test's own, removed with everything in it.
struct TempDir {
    explicit TempDir(const std::string& prefix = "cvcli") {
        std::string pattern = "/tmp/" + prefix + "-XXXXXX";
        path = ::mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string file(const std::string& name) const { return path + "/" + name; }
    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(file(name), std::ios::binary) << text;
        return file(name);
    }
    std::string path;
};

// corvane-cli as a child in the calling thread's network namespace, with dir as its config
// directory and, when given, stdinPath as its standard input. Killed when it is still running at
// the end of the test.
class CliChild {
public:
    CliChild(const TempDir& dir, std::vector<std::string> args, const std::string& stdinPath = {})
        : out(dir.file("out" + std::to_string(++runs_) + ".txt")), err(dir.file("err" + std::to_string(runs_) + ".txt")) {
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setenv("CORVANE_HOME", dir.path.c_str(), 1);
            if (!std::freopen(out.c_str(), "w", stdout) || !std::freopen(err.c_str(), "w", stderr)) ::_exit(127);
            if (!stdinPath.empty() && !std::freopen(stdinPath.c_str(), "r", stdin)) ::_exit(127);
            std::vector<char*> argv;
            std::string program = CORVANE_CLI_PATH;
            argv.push_back(program.data());
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
    }
    ~CliChild() {
        if (pid_ > 0 && status_ < 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    CliChild(const CliChild&) = delete;
    CliChild& operator=(const CliChild&) = delete;

    // Wait until stdout or stderr holds text; false when the child ended or time ran out first.
    bool waitForStdout(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        return waitFor(out, text, limit);
    }
    bool waitForStderr(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        return waitFor(err, text, limit);
    }
    bool exited(std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        do {
            if (status_ >= 0) return true;
            int st = 0;
            if (::waitpid(pid_, &st, WNOHANG) == pid_) {
                status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } while (std::chrono::steady_clock::now() < end);
        return false;
    }
    // The exit status (or 128 + the signal), -1 when it is still running after the limit.
    int exitCode(std::chrono::milliseconds limit = std::chrono::seconds(30)) {
        exited(limit);
        return status_;
    }
    void signal(int sig) { ::kill(pid_, sig); }
    std::string stdoutText() const { return readFile(out); }
    std::string stderrText() const { return readFile(err); }

    const std::string out, err;

private:
    bool waitFor(const std::string& file, const std::string& text, std::chrono::milliseconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (readFile(file).find(text) != std::string::npos) return true;
            if (exited(std::chrono::milliseconds(0))) return readFile(file).find(text) != std::string::npos;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    static inline int runs_ = 0;
    pid_t pid_ = -1;
    int status_ = -1;
};

}  // namespace corvane::testing

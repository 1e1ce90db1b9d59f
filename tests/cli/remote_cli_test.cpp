// corvane-cli serve and remote as separate processes over loopback.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli_child.h"
#include "platform/secret_store.h"
#include "settings/settings_keys.h"
#include "settings/settings_store.h"

namespace {

using namespace std::chrono_literals;

using Cli = corvane::testing::CliChild;
using corvane::testing::freeLoopbackPort;
using corvane::testing::readFile;

struct TempDir : corvane::testing::TempDir {
    TempDir() : corvane::testing::TempDir("cvremote-cli") {}
};

TEST(RemoteCli, UsageErrorsAndRefusals) {
    TempDir dir;
    const std::vector<std::vector<std::string>> usage = {
        {"serve", "extra"},
        {"serve", "--password", "x"},
        {"serve", "--port", "0"},
        {"serve", "--timeout", "x"},
        {"remote"},
        {"remote", "1.2.3.4", "5.6.7.8"},
        {"remote", "1.2.3.4", "--seconds", "0"},
        {"remote", "1.2.3.4", "--port", "70000"},
        {"remote", "1.2.3.4", "-w", "got.cap"},
    };
    for (const auto& args : usage) {
        Cli cli(dir, args);
        EXPECT_EQ(cli.exitCode(), 2) << args[0] << " " << args.back();
    }
    // No password, an empty one, or one longer than the windows hold: the server does not start.
    const std::string empty = dir.write("empty", "\n");
    const std::string longer = dir.write("long", std::string(32, 'p') + "\n");
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"serve", "-i", "lo"},
                                               {"serve", "-i", "lo", "--password-file", empty},
                                               {"serve", "-i", "lo", "--password-file", longer},
                                               {"serve", "-i", "lo", "--password-file", dir.file("none")}}) {
        Cli cli(dir, args);
        EXPECT_EQ(cli.exitCode(), 1) << args.back();
        EXPECT_NE(cli.stderrText().find("password"), std::string::npos) << cli.stderrText();
        EXPECT_EQ(cli.stdoutText().find("Server started."), std::string::npos);
    }
    // Password files that are no file, or never end: refused at once, never read for ever.
    ::mkfifo(dir.file("fifo").c_str(), 0600);
    std::filesystem::create_symlink("/dev/zero", dir.file("zero-link"));
    const struct {
        std::string file, says;
    } endless[] = {
        {"/dev/zero", "/dev/zero: not a regular file or a pipe"},
        {dir.file("zero-link"), "zero-link: not a regular file or a pipe"},
        {dir.write("huge", std::string(1 << 20, 'p')), "no line end in the first 4096 bytes"},
        {dir.file("fifo"), "password"},  // a pipe that no one writes: an empty password
    };
    for (const auto& c : endless) {
        Cli cli(dir, {"serve", "-i", "lo", "--password-file", c.file});
        EXPECT_EQ(cli.exitCode(std::chrono::seconds(10)), 1) << c.file;
        EXPECT_NE(cli.stderrText().find(c.says), std::string::npos) << cli.stderrText();
        EXPECT_EQ(cli.stdoutText().find("Server started."), std::string::npos);
    }
    // A pipe that gives the password, as <(command) does, is read.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ASSERT_EQ(::write(fds[1], "s3cret\n", 7), 7);
    ::close(fds[1]);
    Cli piped(dir, {"serve", "-i", "cvremote-none0", "--password-file", "/dev/fd/" + std::to_string(fds[0]), "--port",
                    freeLoopbackPort()});
    EXPECT_TRUE(piped.waitForStdout("Server started.\n")) << piped.stderrText();
    ::close(fds[0]);
    piped.signal(SIGTERM);
    EXPECT_EQ(piped.exitCode(), 0);
    Cli invalid(dir, {"remote", "1.2.3"});
    EXPECT_EQ(invalid.exitCode(), 1);
    EXPECT_EQ(invalid.stderrText(), "Invalid IP\n");
    Cli refused(dir, {"remote", "127.0.0.1", "--port", freeLoopbackPort()});
    EXPECT_EQ(refused.exitCode(), 1);
    EXPECT_EQ(refused.stderrText(), "Connecting...\nConnection refused.\n");
}

// The passwords of Corvane.ini, kept protected, serve both ends; a capture that cannot open its
// adapter is refused with a '-' line instead of an activation, and the server goes on serving.
TEST(RemoteCli, ProtectedSettingsAndAnAdapterThatCannotOpen) {
    TempDir dir;
    const char* old = std::getenv("CORVANE_HOME");
    const std::string saved = old ? old : "";
    ::setenv("CORVANE_HOME", dir.path.c_str(), 1);
    corvane::SettingsStore settings;
    std::string error;
    ASSERT_TRUE(corvane::writeSecretSetting(settings, corvane::kKeyServerPassword, "first secret", error)) << error;
    ASSERT_TRUE(corvane::writeSecretSetting(settings, corvane::kKeyRemotePassword, "first secret", error)) << error;
    corvane::writeText(settings, corvane::kKeyServerUser, "op");
    corvane::writeText(settings, corvane::kKeyRemoteUser, "op");
    ASSERT_TRUE(corvane::saveSettings(settings, dir.file("Corvane.ini")));
    if (old)
        ::setenv("CORVANE_HOME", saved.c_str(), 1);
    else
        ::unsetenv("CORVANE_HOME");
    EXPECT_EQ(readFile(dir.file("Corvane.ini")).find("first secret"), std::string::npos);

    const std::string port = freeLoopbackPort();
    Cli serve(dir, {"serve", "-i", "cvremote-none0", "--port", port});
    ASSERT_TRUE(serve.waitForStdout("Server started.\n")) << serve.stderrText();

    // A second server cannot have the port.
    Cli second(dir, {"serve", "-i", "cvremote-none0", "--port", port});
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_EQ(second.stdoutText(), "Unable to bind to port\n");

    const std::string wrong = dir.write("wrong", "second secret\n");
    Cli refused(dir, {"remote", "127.0.0.1", "--port", port, "--password-file", wrong});
    EXPECT_EQ(refused.exitCode(), 1);
    EXPECT_NE(refused.stderrText().find("Incorrect login\n"), std::string::npos) << refused.stderrText();

    // The right login, but the adapter cannot be opened: the client is told, and the server goes
    // on serving the next one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Cli client(dir, {"remote", "127.0.0.1", "--port", port});
        EXPECT_EQ(client.exitCode(), 1) << client.stderrText();
        EXPECT_EQ(client.stderrText(), "Connecting...\nConnected.\nCorvane Server Ready\nCapture could not start\n")
            << attempt;
        EXPECT_EQ(client.stdoutText(), "");
    }

    serve.signal(SIGTERM);
    EXPECT_EQ(serve.exitCode(), 0);
    const std::string debug = serve.stdoutText();
    EXPECT_EQ(debug.find("secret"), std::string::npos) << debug;
    EXPECT_NE(debug.find("Incoming connection from 127.0.0.1\nBEGN op\nIncorrect login\nConnection closed\n"),
              std::string::npos)
        << debug;
    EXPECT_NE(debug.find("BEGN op\nThe capture could not be started\n"), std::string::npos) << debug;
    EXPECT_EQ(debug.find("Capture activated"), std::string::npos) << debug;
    EXPECT_NE(serve.stderrText().find("Could Not Open Adapter"), std::string::npos) << serve.stderrText();
}

// --seconds bounds the whole session: a server that greets and then never activates a capture is
// left after that time, with a message and exit status 1.
TEST(RemoteCli, SecondsBoundASessionThatNeverActivates) {
    TempDir dir;
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ::listen(listener, 1);
    socklen_t len = sizeof a;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
    std::thread server([listener] {
        const int c = ::accept(listener, nullptr, nullptr);
        if (c < 0) return;
        ::send(c, "+ Corvane Server Ready\n", 23, MSG_NOSIGNAL);
        char buf[256];
        while (::recv(c, buf, sizeof buf, 0) > 0) {
        }
        ::close(c);
    });
    const auto start = std::chrono::steady_clock::now();
    Cli client(dir, {"remote", "127.0.0.1", "--port", std::to_string(ntohs(a.sin_port)), "--seconds", "1"});
    EXPECT_EQ(client.exitCode(5s), 1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
    EXPECT_NE(client.stderrText().find("Corvane Server Ready\nSession ended: no capture activated within 1 s.\n"),
              std::string::npos)
        << client.stderrText();
    client.signal(SIGKILL);
    client.exitCode(5s);
    ::shutdown(listener, SHUT_RDWR);
    server.join();
    ::close(listener);
}

// Our client against our server with a real capture on the loopback adapter.
TEST(RemoteCli, LoopbackCaptureEndToEnd) {
    if (::geteuid() != 0) GTEST_SKIP() << "capturing on the loopback adapter needs root";
    TempDir dir;
    const std::string password = dir.write("pw", "loop back\n");
    const std::string port = freeLoopbackPort();
    Cli serve(dir, {"serve", "-i", "lo", "--password-file", password, "--port", port, "--timeout", "60"});
    ASSERT_TRUE(serve.waitForStdout("Server started.\n")) << serve.stderrText();

    Cli client(dir, {"remote", "127.0.0.1", "--port", port, "--password-file", password, "--seconds", "2", "-w",
                     dir.file("got.crv")});
    ASSERT_TRUE(serve.waitForStdout("Capture activated from 127.0.0.1\n")) << serve.stdoutText();
    // The adapter opens on the server's capture thread, which says so once it listens.
    ASSERT_TRUE(serve.waitForStderr("Listening...", 10s)) << serve.stderrText();
    // Datagrams from a socket of our own to a port of our own, so that the rows can be told apart
    // from those of anyone else using the loopback adapter (another run of this test, too).
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from), 0);
    socklen_t fromLength = sizeof from;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&from), &fromLength);
    const std::string ourPorts = "port: " + std::to_string(ntohs(from.sin_port)) + " --> 40999";
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(40999);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int i = 0; i < 20; ++i) {
        ::sendto(fd, "corvane", 7, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        std::this_thread::sleep_for(10ms);
    }
    ::close(fd);

    ASSERT_EQ(client.exitCode(), 0) << client.stderrText();
    const std::string err = client.stderrText();
    EXPECT_NE(err.find("Capture Activated\nDownloading "), std::string::npos) << err;
    EXPECT_NE(err.find("Download complete.\n"), std::string::npos) << err;
    std::istringstream rows(client.stdoutText());
    int ours = 0;
    for (std::string line; std::getline(rows, line);) {
        if (line.find(ourPorts) != std::string::npos) {
            ++ours;
            EXPECT_NE(line.find("\t127.0.0.1\t127.0.0.1\t49\tudp\t"), std::string::npos) << line;
        }
    }
    EXPECT_EQ(ours, 20) << client.stdoutText();
    // The export holds one session record per row.
    const std::string crv = readFile(dir.file("got.crv"));
    EXPECT_GE(crv.size(), 20u * (20 + 49));

    serve.signal(SIGINT);
    EXPECT_EQ(serve.exitCode(), 0);
    EXPECT_NE(serve.stdoutText().find("RETR\n"), std::string::npos);
    EXPECT_NE(serve.stdoutText().find(" packets uploaded\nConnection closed\n"), std::string::npos)
        << serve.stdoutText();
    // The kernel's figures: in the Debug list once the capture has ended, and summed at the end.
    std::smatch m;
    const std::string debug = serve.stdoutText();
    ASSERT_TRUE(std::regex_search(
        debug, m,
        std::regex("Capture ended; kernel: ([0-9]+) received, [0-9]+ dropped, [0-9]+ dropped by the interface\n")))
        << debug;
    EXPECT_GE(std::stoll(m[1]), 20);
    const std::string serveErr = serve.stderrText();
    ASSERT_TRUE(std::regex_search(
        serveErr, m, std::regex("1 captures served; kernel: ([0-9]+) received, [0-9]+ dropped, [0-9]+ dropped by the interface\n")))
        << serveErr;
    EXPECT_GE(std::stoll(m[1]), 20);
}

}  // namespace

// The server's wire bytes, pinned by a plain socket client against the real QtNetwork transport,
// with a capture source the test feeds instead of an adapter.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app_state.h"
#include "capture/arrival.h"
#include "net/remote_transport.h"
#include "remote/remote_protocol.h"

namespace corvane::cli {

using net::QtClientTransport;
using net::QtServerTransport;
using net::RemoteCaptureSource;
namespace {

using namespace std::chrono_literals;

QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "remote_wire_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

void pump(std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// A capture that runs until its stop flag is set, with the frames the test pushes through the
// arrival path.
class FedSource : public RemoteCaptureSource {
public:
    explicit FedSource(AppState& state) : state_(state) {}
    bool start() override {
        ++starts;
        running_ = true;
        return true;
    }
    bool running() const override { return running_; }
    void push(const std::vector<std::uint8_t>& frame) { frameArrived(state_, 0, frame); }
    // The capture thread's end: it has seen the stop flag, so it closes and sends its notice.
    void endIfStopped() {
        if (!running_ || !state_.capture.stopFlag.load()) return;
        running_ = false;
        if (ended) ended();
    }
    int starts = 0;

private:
    AppState& state_;
    bool running_ = false;
};

class RecordingTransport : public QtServerTransport {
public:
    using QtServerTransport::QtServerTransport;
    void debug(std::string_view line) override { lines.emplace_back(line); }
    bool has(std::string_view line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    std::vector<std::string> lines;
};

// A blocking-free plain TCP client; every wait keeps the server's event loop turning.
class Peer {
public:
    explicit Peer(std::uint16_t port, FedSource* source = nullptr) : source_(source) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        int one = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
    ~Peer() { close(); }
    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    void send(std::string_view bytes) {
        pollUntil([&] {
            pollfd p{fd_, POLLOUT, 0};
            return ::poll(&p, 1, 0) == 1;
        });
        ASSERT_EQ(::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
        pump(30ms);  // so that the next send arrives as a piece of its own
    }
    // Exactly n bytes (fewer when the connection ends or time runs out).
    std::string read(std::size_t n) {
        std::string got;
        pollUntil([&] {
            char buf[65536];
            const ssize_t r = ::recv(fd_, buf, std::min(sizeof buf, n - got.size()), 0);
            if (r > 0) got.append(buf, static_cast<std::size_t>(r));
            if (r == 0 || (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) closed_ = true;
            return got.size() == n || closed_;
        });
        return got;
    }
    // Whatever arrives within a short while.
    std::string drain() {
        std::string got;
        const auto end = std::chrono::steady_clock::now() + 150ms;
        while (std::chrono::steady_clock::now() < end) {
            step();
            char buf[65536];
            const ssize_t r = ::recv(fd_, buf, sizeof buf, 0);
            if (r > 0) got.append(buf, static_cast<std::size_t>(r));
            if (r == 0) closed_ = true;
        }
        return got;
    }
    bool closedByServer() {
        pollUntil([&] {
            char c;
            const ssize_t r = ::recv(fd_, &c, 1, 0);
            if (r == 0 || (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) closed_ = true;
            return closed_;
        });
        return closed_;
    }

private:
    void step() {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        if (source_) source_->endIfStopped();
    }
    template <class F>
    void pollUntil(F done) {
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (!done() && std::chrono::steady_clock::now() < end) step();
    }
    int fd_ = -1;
    bool closed_ = false;
    FedSource* source_;
};

PacketTime fixedTime() { return {2026, 12, 4, 31, 6, 45, 12, 345}; }

std::vector<std::uint8_t> frame(std::size_t n, std::uint8_t mark) {
    std::vector<std::uint8_t> f(n);
    for (std::size_t i = 0; i < n; ++i) f[i] = static_cast<std::uint8_t>(mark + i);
    return f;
}

struct RemoteWire : ::testing::Test {
    RemoteWire() {
        application();
        state.clock = fixedTime;
        transport.server().settings = {"username", "pw 1", "60"};
        listening = transport.listen(0);
    }
    ~RemoteWire() override {
        transport.shutDown();
        pump(20ms);
    }
    // A connection that has logged in and activated a capture.
    std::unique_ptr<Peer> activated() {
        auto peer = std::make_unique<Peer>(transport.port(), &source);
        EXPECT_EQ(peer->read(kReplyReady.size()), kReplyReady);
        peer->send("BEGN username pw 1\n");
        EXPECT_EQ(peer->read(kReplyActivated.size()), kReplyActivated);
        return peer;
    }

    AppState state;
    FedSource source{state};
    RecordingTransport transport{state, source};
    bool listening = false;
};

TEST_F(RemoteWire, GreetingLoginAndSplitCommand) {
    ASSERT_TRUE(listening);
    EXPECT_TRUE(transport.has("Server started."));
    Peer peer(transport.port(), &source);
    EXPECT_EQ(peer.read(23), "+ Corvane Server Ready\n");
    peer.send("BEGN username wrong\n");
    EXPECT_EQ(peer.read(18), "- Incorrect login\n");
    // A correct login followed by a second command in the same segment fails.
    peer.send("BEGN username pw 1\nSTOP\n");
    EXPECT_EQ(peer.read(18), "- Incorrect login\n");
    EXPECT_EQ(source.starts, 0);
    // A command in pieces is acted on at its line feed only.
    peer.send("BEGN user");
    peer.send("name pw");
    EXPECT_EQ(peer.drain(), "");
    EXPECT_EQ(source.starts, 0);
    peer.send(" 1\n");
    EXPECT_EQ(peer.read(20), "+ Capture Activated\n");
    EXPECT_EQ(source.starts, 1);
    EXPECT_TRUE(transport.has("Incoming connection from 127.0.0.1"));
    EXPECT_TRUE(transport.has("Capture activated from 127.0.0.1"));
    EXPECT_TRUE(transport.has("BEGN username"));
    for (const std::string& line : transport.lines) EXPECT_EQ(line.find("pw 1"), std::string::npos) << line;
}

TEST_F(RemoteWire, CommandsBeforeLoginAndInOtherCaseAreIgnored) {
    Peer peer(transport.port(), &source);
    EXPECT_EQ(peer.read(23), kReplyReady);
    state.capture.stopFlag = 0;
    for (const char* line : {"STOP\n", "RETR\n", "begn username pw 1\n", "Begn username pw 1\n"}) peer.send(line);
    EXPECT_EQ(peer.drain(), "");
    EXPECT_EQ(state.capture.stopFlag.load(), 0);
    EXPECT_EQ(source.starts, 0);
    peer.send("BEGN username pw 1\n");
    EXPECT_EQ(peer.read(20), kReplyActivated);
    peer.send("stop\n");
    peer.send("RETR\n");  // the capture still runs
    EXPECT_EQ(peer.drain(), "");
    EXPECT_EQ(state.capture.stopFlag.load(), 0);
    // A second activation while the capture runs is refused; the capture goes on.
    peer.send("BEGN username pw 1\n");
    EXPECT_EQ(peer.read(17), "- Server is Busy\n");
    EXPECT_EQ(source.starts, 1);
}

TEST_F(RemoteWire, BusyServerRefusesASecondConnection) {
    auto first = activated();
    Peer second(transport.port(), &source);
    EXPECT_EQ(second.read(100), "- Server is Busy\n");
    EXPECT_TRUE(second.closedByServer());
    // The first client is not affected.
    source.push(frame(60, 1));
    first->send("STOP\n");
    EXPECT_EQ(first->read(5), "0 80\n");
}

TEST_F(RemoteWire, ZeroFrameCaptureAndTimeLimit) {
    transport.server().settings.timeout = "none";  // no number: the limit passes at once
    auto peer = activated();
    EXPECT_EQ(peer->read(4), "0 0\n");
    peer->send("RETR\n");
    EXPECT_EQ(peer->drain(), "");
    EXPECT_TRUE(transport.has("0 packets uploaded"));
}

TEST_F(RemoteWire, UploadRecordsByteForByteAndRetrTwice) {
    auto peer = activated();
    const std::vector<std::vector<std::uint8_t>> frames = {frame(60, 1), frame(1514, 2), frame(42, 3)};
    for (const auto& f : frames) source.push(f);
    peer->send("STOP\n");
    EXPECT_EQ(peer->read(7), "0 1676\n");
    peer->send("RETR\n");
    std::string expected;
    for (const auto& f : frames) {
        const char header[20] = {'\xea',
                                 '\x07',
                                 12,
                                 0,
                                 4,
                                 0,
                                 31,
                                 0,
                                 6,
                                 0,
                                 45,
                                 0,
                                 12,
                                 0,
                                 0x59,
                                 0x01,
                                 static_cast<char>(f.size()),
                                 static_cast<char>(f.size() >> 8),
                                 0,
                                 0};
        expected.append(header, 20);
        expected.append(f.begin(), f.end());
    }
    EXPECT_EQ(peer->read(expected.size()), expected);
    EXPECT_EQ(peer->drain(), "");
    EXPECT_TRUE(transport.has("3 packets uploaded"));
    peer->send("RETR\n");
    EXPECT_EQ(peer->drain(), "");
    EXPECT_TRUE(transport.has("0 packets uploaded"));
    // The connection stays usable: a new capture starts afresh.
    peer->send("BEGN username pw 1\n");
    EXPECT_EQ(peer->read(20), kReplyActivated);
    peer->send("STOP\n");
    EXPECT_EQ(peer->read(4), "0 0\n");
}

TEST_F(RemoteWire, ConnectionLostDuringAnUploadReleasesTheRest) {
    auto peer = activated();
    for (int i = 0; i < 20000; ++i) source.push(frame(1514, static_cast<std::uint8_t>(i)));
    peer->send("STOP\n");
    EXPECT_EQ(peer->read(11), "0 30680000\n");
    peer->send("RETR\n");
    EXPECT_EQ(peer->read(100000).size(), 100000u);
    peer->close();  // unread bytes: the server's next send fails
    pump(300ms);
    EXPECT_FALSE(transport.server().uploading());
    EXPECT_TRUE(state.capture.chain.empty());
    EXPECT_TRUE(std::any_of(transport.lines.begin(), transport.lines.end(), [](const std::string& l) {
        return l.starts_with("Upload ended by the connection after ");
    }));
    // A new client is served.
    Peer next(transport.port(), &source);
    EXPECT_EQ(next.read(23), kReplyReady);
}

TEST_F(RemoteWire, OverlongLineAndMissingPassword) {
    Peer peer(transport.port(), &source);
    EXPECT_EQ(peer.read(23), kReplyReady);
    peer.send(std::string(32000, 'A'));
    EXPECT_TRUE(peer.closedByServer());
    EXPECT_TRUE(std::any_of(transport.lines.begin(), transport.lines.end(),
                            [](const std::string& l) { return l.starts_with("Command line of 31999 bytes"); }));

    transport.server().settings.password.clear();
    Peer second(transport.port(), &source);
    EXPECT_EQ(second.read(23), kReplyReady);
    second.send("BEGN username \n");
    EXPECT_EQ(second.read(18), kReplyIncorrectLogin);
    EXPECT_TRUE(transport.has(kDebugNoPassword));
    EXPECT_EQ(source.starts, 0);
}

TEST_F(RemoteWire, NewerConnectionReplacesAnIdleOne) {
    Peer first(transport.port(), &source);
    EXPECT_EQ(first.read(23), kReplyReady);
    Peer second(transport.port(), &source);
    EXPECT_EQ(second.read(23), kReplyReady);
    EXPECT_TRUE(first.closedByServer());
    second.send("BEGN username pw 1\n");
    EXPECT_EQ(second.read(20), kReplyActivated);
}

}  // namespace
}  // namespace corvane::cli

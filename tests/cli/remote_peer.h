#pragma once
// Plain-socket peers against the real QtNetwork server transport, with a capture source the test
// feeds instead of an adapter: the helpers of the wire tests and of the hostile-peer tests.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app_state.h"
#include "capture/arrival.h"
#include "net/remote_transport.h"
#include "remote/remote_protocol.h"

namespace corvane::cli::wire {

using net::QtClientTransport;
using net::QtServerTransport;
using net::RemoteCaptureSource;
using namespace std::chrono_literals;

inline QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "remote_wire_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

inline void pump(std::chrono::milliseconds span) {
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
    // A connection that a listening socket of the test accepted.
    struct Accepted {
        int fd;
    };
    explicit Peer(Accepted accepted) : fd_(accepted.fd), source_(nullptr) {}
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
    // Sends up to total bytes of a repeated pattern as fast as the other end takes them, for at
    // most limit; returns how many went out.
    std::size_t flood(std::size_t total, std::chrono::milliseconds limit, std::string_view pattern = "x") {
        std::string chunk;
        while (chunk.size() < 65536) chunk.append(pattern);
        std::size_t sent = 0;
        const auto end = std::chrono::steady_clock::now() + limit;
        while (sent < total && std::chrono::steady_clock::now() < end) {
            const ssize_t r =
                ::send(fd_, chunk.data(), std::min(chunk.size(), total - sent), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (r > 0) {
                sent += static_cast<std::size_t>(r);
            } else if (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
                break;
            } else {
                step();
            }
        }
        return sent;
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

inline PacketTime fixedTime() { return {2026, 12, 4, 31, 6, 45, 12, 345}; }

inline std::vector<std::uint8_t> frame(std::size_t n, std::uint8_t mark) {
    std::vector<std::uint8_t> f(n);
    for (std::size_t i = 0; i < n; ++i) f[i] = static_cast<std::uint8_t>(mark + i);
    return f;
}

// A server transport listening on a free loopback port with the login "username" / "pw 1", fed
// by a FedSource; shut down and given a moment to close its connections at the end of the test.
struct ServerFixture : ::testing::Test {
    ServerFixture() {
        application();
        state.clock = fixedTime;
        transport.server().settings = {"username", "pw 1", "60"};
        listening = transport.listen(0);
    }
    ~ServerFixture() override {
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

}  // namespace corvane::cli::wire

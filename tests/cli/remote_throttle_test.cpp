// Login throttling against the real QtNetwork server on loopback, with clients that bind rotating
// 127.1.x.y source addresses: a guesser that never waits for answers, and a stranger on the user's
// own address. Scaled down so that each runs in a few seconds; CORVANE_THROTTLE_FULL=1 runs the
// full figures (4,000 addresses, the right password at guess 3,500; eight logins of the user under
// the stranger), which take minutes, and CORVANE_THROTTLE_SECONDS bounds the guesser's run.
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <optional>

#include "remote_peer.h"

namespace corvane::cli {
namespace {

using namespace wire;
using Clock = std::chrono::steady_clock;

bool full() {
    const char* v = std::getenv("CORVANE_THROTTLE_FULL");
    return v && std::string_view(v) == "1";
}

std::string rotated(int i) { return "127.1." + std::to_string((i / 250) % 250) + "." + std::to_string(1 + i % 250); }

// One connection of a test client from a chosen source address, read without blocking.
class Caller {
public:
    Caller(std::uint16_t port, const std::string& source) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        int one = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in from{};
        from.sin_family = AF_INET;
        ::inet_pton(AF_INET, source.c_str(), &from.sin_addr);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof from);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
    ~Caller() { ::close(fd_); }
    Caller(const Caller&) = delete;
    Caller& operator=(const Caller&) = delete;
    // Sends once the connection is up (false while it is not yet).
    bool trySend(std::string_view text) {
        if (sent_) return true;
        pollfd p{fd_, POLLOUT, 0};
        if (::poll(&p, 1, 0) != 1) return false;
        sent_ = ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
        return sent_;
    }
    // What has arrived so far; closed() once the server has closed.
    const std::string& got() {
        char buf[4096];
        for (;;) {
            const ssize_t r = ::recv(fd_, buf, sizeof buf, 0);
            if (r > 0) {
                got_.append(buf, static_cast<std::size_t>(r));
                continue;
            }
            if (r == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) closed_ = true;
            break;
        }
        return got_;
    }
    bool closed() const { return closed_; }
    bool has(std::string_view line) { return got().find(line) != std::string::npos; }

private:
    int fd_ = -1;
    bool sent_ = false;
    bool closed_ = false;
    std::string got_;
};

struct Throttle : ServerFixture {
    Throttle() { EXPECT_TRUE(listening); }
    void turn() {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        source.endIfStopped();
    }
    // Turns the event loop for span, without spinning the CPU away from the server.
    void runFor(std::chrono::milliseconds span) {
        const auto end = Clock::now() + span;
        while (Clock::now() < end) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            source.endIfStopped();
            std::this_thread::sleep_for(1ms);
        }
    }
    static double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }
};

struct Rotation {
    std::optional<double> rightInAfter;  // seconds
    int connections = 0;
    int checked = 0;
};

// Every 20 ms a connection from the next of `addresses` sources sends the next guess and never
// waits for its answer. With keepOpen each stays until it is answered and a guess refused busy is
// tried again; otherwise each is closed when the next is made.
Rotation rotate(int addresses, int rightAt, bool keepOpen, std::chrono::seconds limit) {
    AppState state;
    state.clock = fixedTime;
    FedSource source(state);
    RecordingTransport transport(state, source);
    transport.server().settings = {"username", "pw 1", "60"};
    EXPECT_TRUE(transport.listen(0));
    const auto runFor = [&](std::chrono::milliseconds span) {
        const auto end = Clock::now() + span;
        while (Clock::now() < end) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            std::this_thread::sleep_for(200us);
        }
    };
    Rotation result;
    std::deque<int> guesses;
    for (int g = 1; g <= addresses; ++g) guesses.push_back(g);
    struct Try {
        std::unique_ptr<Caller> caller;
        int guess;
    };
    std::deque<Try> open;
    const auto start = Clock::now();
    auto nextAt = start;
    while (Clock::now() - start < limit && !result.rightInAfter) {
        runFor(1ms);
        for (auto it = open.begin(); it != open.end();) {
            Caller& c = *it->caller;
            c.trySend(it->guess == rightAt ? "BEGN username pw 1\n" : "BEGN username guess" + std::to_string(it->guess) + "\n");
            const std::string& got = c.got();
            if (got.find(kReplyActivated) != std::string::npos) {
                result.rightInAfter = Throttle::seconds(Clock::now() - start);
                break;
            }
            if (got.find(kReplyIncorrectLogin) != std::string::npos) {
                ++result.checked;
                it = open.erase(it);
            } else if (got.find(kReplyBusy) != std::string::npos || c.closed()) {
                guesses.push_front(it->guess);
                it = open.erase(it);
            } else {
                ++it;
            }
        }
        if (Clock::now() < nextAt || guesses.empty()) continue;
        nextAt += 20ms;
        if (!keepOpen) open.clear();
        open.push_back({std::make_unique<Caller>(transport.port(), rotated(result.connections++)), guesses.front()});
        guesses.pop_front();
    }
    open.clear();
    transport.shutDown();
    runFor(20ms);
    return result;
}

// The right password, from a guesser rotating over many source addresses with one guess a
// connection, is never let in faster than two guesses a second.
TEST_F(Throttle, RotatingGuesserGetsNoMoreThanTwoGuessesASecond) {
    const int addresses = full() ? 4000 : 40;
    const int rightAt = full() ? 3500 : 4;
    const char* s = std::getenv("CORVANE_THROTTLE_SECONDS");
    for (bool keepOpen : {true, false}) {
        // Scaled down, the guesser that stays needs about 4 s for its fourth guess; the one that
        // closes is given 2 s, a hundred guesses.
        const auto limit = std::chrono::seconds(s ? std::atoi(s) : full() ? 600 : keepOpen ? 8 : 2);
        const Rotation r = rotate(addresses, rightAt, keepOpen, limit);
        const char* how = keepOpen ? "connections kept until answered" : "connections closed after 20 ms";
        if (r.rightInAfter) {
            std::printf("rotation over %d addresses (%s): guess %d let in after %.1f s, %.2f guesses/s; %d checked, "
                        "%d connections\n",
                        addresses, how, rightAt, *r.rightInAfter, rightAt / *r.rightInAfter, r.checked, r.connections);
            EXPECT_LE(rightAt / *r.rightInAfter, 2.0) << how;
        } else {
            std::printf("rotation over %d addresses (%s): guess %d not let in within %lld s; %d checked, %d "
                        "connections\n",
                        addresses, how, rightAt, static_cast<long long>(limit.count()), r.checked, r.connections);
        }
        // Checked wrong logins: no more than two a second.
        EXPECT_LE(r.checked, 1 + 2 * static_cast<int>(r.rightInAfter.value_or(static_cast<double>(limit.count()))));
        // A guesser that stays gets its right guess in, at the gate's pace.
        if (keepOpen && !full()) {
            EXPECT_TRUE(r.rightInAfter);
        }
    }
}

// A stranger on the user's own address sends a wrong login every 100 ms on a new connection and
// closes each one a second later; the user's right logins still get in, each within about 20 s.
TEST_F(Throttle, StrangerOnTheUsersAddressCannotKeepTheUserOut) {
    const int tries = full() ? 8 : 2;
    const auto between = full() ? 30s : 1s;
    std::deque<std::pair<Clock::time_point, std::unique_ptr<Caller>>> stranger;
    const auto strangerStep = [&] {
        while (!stranger.empty() && Clock::now() - stranger.front().first >= 1s) stranger.pop_front();
        stranger.emplace_back(Clock::now(), std::make_unique<Caller>(transport.port(), "127.0.0.1"));
        const auto sendBy = Clock::now() + 100ms;
        while (!stranger.back().second->trySend("BEGN username stranger\n") && Clock::now() < sendBy) turn();
    };
    const auto runWithStranger = [&](Clock::duration span, const std::function<bool()>& done) {
        const auto end = Clock::now() + span;
        auto next = Clock::now();
        while (Clock::now() < end && !done()) {
            if (Clock::now() >= next) {
                strangerStep();
                next += 100ms;
            }
            runFor(2ms);
        }
    };
    runWithStranger(3s, [] { return false; });
    int in = 0;
    double longest = 0;
    for (int i = 0; i < tries; ++i) {
        {
            const auto start = Clock::now();
            Caller user(transport.port(), "127.0.0.1");
            bool sent = false;
            runWithStranger(20s, [&] {
                if (!sent) sent = user.trySend("BEGN username pw 1\n");
                return user.has(kReplyActivated) || user.closed();
            });
            if (user.has(kReplyActivated)) {
                ++in;
                longest = std::max(longest, seconds(Clock::now() - start));
                // The session ends: its capture stops, and the user goes.
                state.capture.stopFlag = 1;
                source.endIfStopped();
            }
        }
        runWithStranger(between, [] { return false; });
    }
    std::printf("stranger every 100 ms on the user's address, each connection kept 1 s: %d of %d right logins in, "
                "the longest after %.1f s\n",
                in, tries, longest);
    EXPECT_GE(2 * in, tries);
    EXPECT_LE(longest, 20.0);
}

}  // namespace
}  // namespace corvane::cli

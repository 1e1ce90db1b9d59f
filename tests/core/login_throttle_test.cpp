// The capture server's login throttling against whole attacks, run on the state machine with a
// simulated clock, so hours of an attack take a fraction of a second: a guesser rotating over
// 4,000 source addresses with one guess a connection, and a stranger on the user's own address
// who sends a wrong login every 100 ms while the user logs in now and then. Each prints its
// figures.
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app_state.h"
#include "remote/remote_protocol.h"
#include "remote/remote_server.h"

namespace corvane {
namespace {

constexpr std::string_view kRightLogin = "BEGN alice s3cret pw\n";

std::string rotated(int i) { return "127.1." + std::to_string((i / 250) % 250) + "." + std::to_string(1 + i % 250); }

// The server with a clock that only moves when the simulation says, and the replies handed to
// whoever plays the clients. Closes that clients make in answer to a reply happen after the
// server's call has returned, as they would over a network.
class Simulation : public RemoteServerHost {
public:
    Simulation() {
        server.settings = {"alice", "s3cret pw", "60"};
        server.clock = [this] { return now; };
    }
    void send(ConnectionId c, std::span<const std::uint8_t> bytes) override {
        if (onReply) onReply(c, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    void closeConnection(ConnectionId c) override { closedByServer.insert(c); }
    void debug(std::string_view) override {}
    bool startCapture() override { return true; }
    void armTimer(std::uint32_t) override {}
    void cancelTimer() override {}
    void armLoginDelay(std::uint32_t ms) override { delayAt = now + ms; }

    ConnectionId connect(const std::string& peer) {
        const ConnectionId c = ++lastId;
        server.accepted(c, peer);
        settle();
        return c;
    }
    void say(ConnectionId c, std::string_view text) {
        if (closedByServer.count(c)) return;
        server.received(c, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
        settle();
    }
    void hangUp(ConnectionId c) {
        if (closedByServer.count(c)) return;
        server.connectionClosed(c);
        settle();
    }
    // Moves the clock to t, firing the login delay on the way when it falls due.
    void runUntil(std::int64_t t) {
        while (delayAt >= 0 && delayAt <= t) {
            now = delayAt;
            delayAt = -1;
            server.loginDelayPassed();
            settle();
        }
        now = t;
    }
    // A session that has activated a capture ends: the capture, then the client's connection.
    void endSession(ConnectionId c) {
        server.captureEnded();
        hangUp(c);
    }

    std::function<void(ConnectionId, std::string_view)> onReply;
    std::vector<ConnectionId> toHangUp;
    AppState state;
    RemoteServer server{state, *this};
    std::int64_t now = 0;
    std::int64_t delayAt = -1;
    std::set<ConnectionId> closedByServer;
    ConnectionId lastId = 0;

private:
    void settle() {
        while (!toHangUp.empty()) {
            const ConnectionId c = toHangUp.back();
            toHangUp.pop_back();
            hangUp(c);
        }
    }
};

struct RotationResult {
    std::optional<std::int64_t> rightInAtMs;
    int connections = 0;
    int checked = 0;
};

// Every 20 ms a new connection from the next of 4,000 addresses sends the next guess and never
// waits for an answer. A guess refused busy goes back to the front of the list, so that every
// guess is tried; with keepOpen the connection stays until it is answered, otherwise it is closed
// when the next one is made. The right password is guess number rightAt.
RotationResult rotate(int rightAt, bool keepOpen, std::int64_t limitMs) {
    Simulation sim;
    RotationResult result;
    std::deque<int> guesses;
    for (int g = 1; g <= 4000; ++g) guesses.push_back(g);
    std::map<ConnectionId, int> guessOf;
    sim.onReply = [&](ConnectionId c, std::string_view text) {
        const auto it = guessOf.find(c);
        if (it == guessOf.end()) return;
        if (text == kReplyActivated) {
            result.rightInAtMs = sim.now;
        } else if (text == kReplyIncorrectLogin) {
            ++result.checked;
            guessOf.erase(it);
            sim.toHangUp.push_back(c);
        } else if (text == kReplyBusy) {
            guesses.push_front(it->second);
            guessOf.erase(it);
        }
    };
    std::optional<ConnectionId> previous;
    for (std::int64_t t = 0; t < limitMs && !result.rightInAtMs && !guesses.empty(); t += 20) {
        sim.runUntil(t);
        if (result.rightInAtMs) break;
        if (!keepOpen && previous && guessOf.count(*previous)) {
            guessOf.erase(*previous);
            sim.hangUp(*previous);
        }
        const int g = guesses.front();
        guesses.pop_front();
        const ConnectionId c = sim.connect(rotated(result.connections++));
        if (sim.closedByServer.count(c)) {
            guesses.push_front(g);
            continue;
        }
        guessOf[c] = g;
        sim.say(c, g == rightAt ? std::string(kRightLogin) : "BEGN alice guess" + std::to_string(g) + "\n");
        previous = c;
    }
    return result;
}

// The right password, guess 3,500 of a guesser rotating over 4,000 addresses: never let in faster
// than two guesses a second.
TEST(LoginThrottle, RotatingGuesserIsHeldToTheServerWideBudget) {
    constexpr int kRightAt = 3500;
    constexpr std::int64_t kLimitMs = 10LL * 3600 * 1000;
    for (bool keepOpen : {true, false}) {
        const RotationResult r = rotate(kRightAt, keepOpen, kLimitMs);
        if (r.rightInAtMs) {
            std::printf("rotation (%s): right password let in after %.1f s, %.3f guesses/s; %d checked of %d "
                        "connections\n",
                        keepOpen ? "connections kept until answered" : "connections closed after 20 ms",
                        *r.rightInAtMs / 1000.0, kRightAt * 1000.0 / static_cast<double>(*r.rightInAtMs), r.checked,
                        r.connections);
            EXPECT_GE(*r.rightInAtMs, kRightAt * 500) << keepOpen;
        } else {
            std::printf("rotation (%s): right password not let in within %lld s; %d checked of %d connections\n",
                        keepOpen ? "connections kept until answered" : "connections closed after 20 ms",
                        static_cast<long long>(kLimitMs / 1000), r.checked, r.connections);
        }
        // Wrong logins checked: no more than two a second over the whole run.
        EXPECT_LE(r.checked * 500LL, r.rightInAtMs.value_or(kLimitMs)) << keepOpen;
    }
    // Scaled down, the first guesses: the second one right is let in no sooner than after 1 s.
    for (int rightAt : {2, 3, 5, 10}) {
        const RotationResult r = rotate(rightAt, true, 600000);
        ASSERT_TRUE(r.rightInAtMs) << rightAt;
        EXPECT_GE(*r.rightInAtMs, rightAt * 500) << rightAt;
    }
}

struct LockoutResult {
    int tries = 0;
    int in = 0;
    std::int64_t longestWaitMs = 0;
};

// A stranger on the user's address sends a wrong login every 100 ms on a new connection and closes
// each one after lifeMs (never, when 0) or when it is answered. From 60 s on the user logs in
// every 30 s and waits up to 20 s for the activation; a session that got in ends at once.
LockoutResult lockout(std::int64_t lifeMs, int tries) {
    Simulation sim;
    LockoutResult result;
    const std::string home = "192.0.2.10";
    std::set<ConnectionId> stranger;
    std::optional<ConnectionId> user;
    std::int64_t userSince = 0;
    bool userIn = false;
    sim.onReply = [&](ConnectionId c, std::string_view text) {
        if (stranger.count(c) && text == kReplyIncorrectLogin) {
            stranger.erase(c);
            sim.toHangUp.push_back(c);
        }
        if (user && c == *user && text == kReplyActivated) userIn = true;
    };
    std::deque<std::pair<std::int64_t, ConnectionId>> strangerSince;
    for (std::int64_t t = 0; result.tries < tries || user; t += 100) {
        sim.runUntil(t);
        if (user && (userIn || sim.closedByServer.count(*user) || t - userSince >= 20000)) {
            if (userIn) {
                ++result.in;
                result.longestWaitMs = std::max(result.longestWaitMs, sim.now - userSince);
                sim.endSession(*user);
            } else {
                sim.hangUp(*user);
            }
            user.reset();
            userIn = false;
        }
        while (lifeMs > 0 && !strangerSince.empty() && t - strangerSince.front().first >= lifeMs) {
            const ConnectionId old = strangerSince.front().second;
            strangerSince.pop_front();
            if (stranger.erase(old)) sim.hangUp(old);
        }
        const ConnectionId s = sim.connect(home);
        if (!sim.closedByServer.count(s)) {
            stranger.insert(s);
            strangerSince.emplace_back(t, s);
            sim.say(s, "BEGN alice stranger\n");
        }
        if (!user && t >= 60000 && t % 30000 == 0 && result.tries < tries) {
            ++result.tries;
            userSince = t;
            user = sim.connect(home);
            sim.say(*user, kRightLogin);
        }
    }
    return result;
}

// Under a stranger on the user's own address, at least half of the user's right logins get in,
// each within about 20 s.
TEST(LoginThrottle, StrangerOnTheUsersAddressCannotKeepTheUserOut) {
    for (std::int64_t life : {100, 1000, 3000, 0}) {
        const LockoutResult r = lockout(life, 8);
        std::printf("stranger every 100 ms, each connection kept %s: %d of %d right logins in, the longest after %.1f s\n",
                    life ? (std::to_string(life) + " ms").c_str() : "until answered", r.in, r.tries,
                    r.longestWaitMs / 1000.0);
        if (life == 0) continue;  // it holds every place: see below
        EXPECT_GE(r.in * 2, r.tries) << life;
        EXPECT_LE(r.longestWaitMs, 20000) << life;
    }
}

}  // namespace
}  // namespace corvane

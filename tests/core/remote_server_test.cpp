#include "remote/remote_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app_state.h"
#include "remote/remote_protocol.h"

namespace corvane {
namespace {

// Records everything the server asks of its front end; the capture is started only on paper.
struct RecordingServerHost : RemoteServerHost {
    void send(ConnectionId c, std::span<const std::uint8_t> bytes) override {
        sent[c].append(bytes.begin(), bytes.end());
    }
    void closeConnection(ConnectionId c) override { closed.push_back(c); }
    void debug(std::string_view line) override { debugLines.emplace_back(line); }
    bool startCapture() override {
        ++starts;
        return canStart;
    }
    void armTimer(std::uint32_t ms) override { timers.push_back(ms); }
    void cancelTimer() override { ++cancels; }
    void armLoginDelay(std::uint32_t ms) override { loginDelays.push_back(ms); }

    std::map<ConnectionId, std::string> sent;
    std::vector<ConnectionId> closed;
    std::vector<std::string> debugLines;
    std::vector<std::uint32_t> timers;
    std::vector<std::uint32_t> loginDelays;
    int starts = 0, cancels = 0;
    bool canStart = true;
};

std::span<const std::uint8_t> bytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

struct ServerFixture : ::testing::Test {
    ServerFixture() {
        server.settings.user = "alice";
        server.settings.password = "s3cret pw";
        server.settings.timeout = "5";
    }
    void say(ConnectionId c, std::string_view text) { server.received(c, bytes(text)); }
    // A connection that has logged in and whose capture has ended with the given frames.
    void capturedWith(const std::vector<std::vector<std::uint8_t>>& frames) {
        server.accepted(1, "10.0.0.2");
        say(1, "BEGN alice s3cret pw\n");
        for (std::size_t i = 0; i < frames.size(); ++i) {
            PacketTime t{2026, 12, 4, 31, 6, 30, static_cast<std::uint16_t>(i), 500};
            state.capture.chain.append(t, frames[i]);
            state.capture.byteTotal += static_cast<std::int32_t>(frames[i].size());
        }
        server.captureEnded();
    }
    bool debugHas(std::string_view text) const {
        return std::find(host.debugLines.begin(), host.debugLines.end(), text) != host.debugLines.end();
    }

    AppState state;
    RecordingServerHost host;
    RemoteServer server{state, host};
};

TEST_F(ServerFixture, LoginCheckTakesOnlyTheExactLine) {
    struct Case {
        const char* sent;
        bool accepted;
    } cases[] = {
        {"BEGN alice s3cret pw\n", true},        {"BEGN alice s3cret\n", false},
        {"BEGN bob s3cret pw\n", false},         {"BEGN alice s3cret pw \n", false},
        {"BEGN alice s3cret pw\nSTOP\n", false},  // a second command in the same piece
        {"BEGNxalice s3cret pw\n", true},         // the fifth character is not checked
        {"begn alice s3cret pw\n", false},       {"BEGN\n", false},
    };
    for (const Case& c : cases) {
        AppState st;
        RecordingServerHost h;
        RemoteServer s(st, h);
        s.settings = server.settings;
        s.accepted(7, "10.0.0.9");
        s.received(7, bytes(c.sent));
        // The first login of a quiet server is checked at once, right or wrong.
        EXPECT_TRUE(h.loginDelays.empty()) << c.sent;
        const std::string expected = std::string(kReplyReady) + (c.accepted ? std::string(kReplyActivated)
                                                                 : std::string_view(c.sent).starts_with("BEGN")
                                                                     ? std::string(kReplyIncorrectLogin)
                                                                     : "");
        EXPECT_EQ(h.sent[7], expected) << c.sent;
        EXPECT_EQ(s.busy(), c.accepted) << c.sent;
        EXPECT_EQ(h.starts, c.accepted ? 1 : 0) << c.sent;
        for (const std::string& line : h.debugLines) EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
    }
}

// The Debug list shows the command word of each line; of a login only the user name follows it.
// Nothing behind the word of a line that was not understood is shown.
TEST_F(ServerFixture, DebugShowsNoMoreThanTheCommandWord) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {std::string_view("BE\0N alice s3cret pw\n", 21), "BE?N"},
        {"begn alice s3cret pw\n", "begn"},
        {"XBEGN alice s3cret pw\n", "XBEG"},
        {"BEGNalice s3cret pw\n", "BEGN"},
        {"BEGN s3cret\n", "BEGN"},
        {"HELO s3cret\n", "HELO"},
        {"STOP s3cret\n", "STOP"},
        {"ST\n", "ST"},
        {"BEGN alice s3cret pw\n", "BEGN alice"},
        {"BEGN s3cret pw alice\n", "BEGN"},  // the password typed where the user name belongs
        {"BEGN s3cret alice\n", "BEGN"},
        {"BEGN alicesecret pw\n", "BEGN"},
        {"BEGN alice\n", "BEGN"},
    };
    for (auto [line, shown] : cases) {
        AppState st;
        RecordingServerHost h;
        RemoteServer s(st, h);
        s.settings = server.settings;
        s.accepted(1, "10.0.0.2");
        s.received(1, bytes(line));
        ASSERT_GE(h.debugLines.size(), 2u) << line;
        EXPECT_EQ(h.debugLines[1], shown) << line;
        for (const std::string& l : h.debugLines) EXPECT_EQ(l.find("s3cret"), std::string::npos) << l;
    }
}

// Every login waits for the gate, right or wrong: after a wrong one the next check of any login,
// from any address, waits the server-wide spacing; an address's own failures hold its logins
// longer; the answer comes with the check; a connection is closed after three failures.
TEST_F(ServerFixture, LoginsAreCheckedOnlyWhenTheGateIsOpen) {
    std::int64_t now = 1000;
    server.clock = [&now] { return now; };
    const auto refusals = [&](ConnectionId c) {
        std::size_t n = 0;
        for (std::size_t at = host.sent[c].find(kReplyIncorrectLogin); at != std::string::npos;
             at = host.sent[c].find(kReplyIncorrectLogin, at + 1))
            ++n;
        return n;
    };
    server.accepted(1, "10.0.0.2");
    say(1, "BEGN alice guess\n");
    EXPECT_EQ(refusals(1), 1u);  // a quiet server checks the first at once
    // Held: the right password from another address waits out the server-wide spacing, and
    // so does a guess behind it on the first connection.
    server.accepted(2, "10.0.0.3");
    say(2, "BEGN alice s3cret pw\n");
    say(1, "BEGN alice guess\n");
    EXPECT_EQ(host.loginDelays.back(), 1000u);
    EXPECT_TRUE(server.holdsInput(2));
    EXPECT_EQ(server.waitingLogins(), 2u);
    now += 999;
    server.loginDelayPassed();
    EXPECT_EQ(host.starts, 0);
    EXPECT_EQ(host.loginDelays.back(), 1u);
    now += 1;
    server.loginDelayPassed();
    // The older waiting login goes first: the right one, which takes the server; the guess that
    // waited is refused as a newcomer is, unchecked.
    EXPECT_EQ(host.starts, 1);
    EXPECT_EQ(host.sent[2], std::string(kReplyReady) + std::string(kReplyActivated));
    EXPECT_EQ(refusals(1), 1u);
    EXPECT_TRUE(host.sent[1].ends_with(kReplyBusy));
    EXPECT_EQ(host.closed, std::vector<ConnectionId>{1});

    // One connection guessing on: each guess waits for the one before it to be checked and for
    // the spacing; the third failure closes the connection.
    AppState st;
    RecordingServerHost h;
    RemoteServer s(st, h);
    s.settings = server.settings;
    s.clock = server.clock;
    s.accepted(5, "10.0.0.7");
    s.received(5, bytes("BEGN alice a\n"));
    s.received(5, bytes("BEGN alice b\n"));
    s.received(5, bytes("BEGN alice c\n"));
    EXPECT_EQ(h.sent[5], std::string(kReplyReady) + std::string(kReplyIncorrectLogin));
    EXPECT_EQ(h.loginDelays.back(), 1000u);
    now += 1000;
    s.loginDelayPassed();
    EXPECT_EQ(h.sent[5], std::string(kReplyReady) + std::string(kReplyIncorrectLogin) + std::string(kReplyIncorrectLogin));
    EXPECT_EQ(h.loginDelays.back(), 1000u);
    now += 1000;
    s.loginDelayPassed();
    EXPECT_FALSE(s.serves(5));
    EXPECT_EQ(h.closed, std::vector<ConnectionId>{5});
    EXPECT_NE(std::find(h.debugLines.begin(), h.debugLines.end(), "Too many failed logins from 10.0.0.7; connection closed"),
              h.debugLines.end());
    // While logins have failed in the last minute, each login also waits 500 ms itself. From the
    // third failure of the minute on the spacing is 2000 ms. Two more failures of that address
    // (at 6500 and 8500) make its own delay, 4000 ms, outlast the spacing: at 10500 its right
    // login waits 2000 ms, another address's only its own 500.
    now += 2000;
    s.accepted(6, "10.0.0.7");
    s.received(6, bytes("BEGN alice d\n"));
    s.received(6, bytes("BEGN alice e\n"));
    EXPECT_EQ(h.loginDelays.back(), 500u);
    now += 500;
    s.loginDelayPassed();
    EXPECT_EQ(h.loginDelays.back(), 2000u);
    now += 2000;
    s.loginDelayPassed();
    EXPECT_EQ(h.sent[6], std::string(kReplyReady) + std::string(kReplyIncorrectLogin) + std::string(kReplyIncorrectLogin));
    now += 2000;
    s.received(6, bytes("BEGN alice s3cret pw\n"));
    EXPECT_EQ(h.loginDelays.back(), 2000u);
    s.accepted(7, "10.0.0.8");
    s.received(7, bytes("BEGN alice s3cret pw\n"));
    EXPECT_EQ(h.loginDelays.back(), 500u);
    now += 500;
    s.loginDelayPassed();
    EXPECT_EQ(h.starts, 1);
    EXPECT_EQ(h.sent[7], std::string(kReplyReady) + std::string(kReplyActivated));
    EXPECT_EQ(h.sent[6].substr(h.sent[6].size() - kReplyBusy.size()), kReplyBusy);
}

TEST_F(ServerFixture, ActivationEmptiesTheChainKeepsTheStatisticsAndArmsTheLimit) {
    state.capture.chain.append({}, std::vector<std::uint8_t>(60, 1));
    state.capture.byteTotal = 60;
    state.capture.framesReceived = 9;
    server.accepted(1, "10.0.0.2");
    say(1, "BEGN alice ");
    EXPECT_EQ(host.starts, 0);  // nothing before the line feed
    say(1, "s3cret pw\n");
    EXPECT_EQ(host.starts, 1);
    EXPECT_TRUE(state.capture.chain.empty());
    EXPECT_EQ(state.capture.byteTotal.load(), 0);
    EXPECT_EQ(state.capture.framesReceived.load(), 9u);
    EXPECT_EQ(state.capture.stopFlag.load(), 0);
    EXPECT_EQ(state.capture.remoteCapture.load(), 1);
    EXPECT_EQ(host.timers, std::vector<std::uint32_t>{5000});
    EXPECT_TRUE(debugHas("BEGN alice"));
    EXPECT_TRUE(debugHas("Capture activated from 10.0.0.2"));
    server.timerFired();
    EXPECT_EQ(state.capture.stopFlag.load(), 1);
}

TEST_F(ServerFixture, TimeLimitReadsLeadingDigits) {
    struct Case {
        const char* text;
        std::uint32_t ms;
    } cases[] = {{"0", 0}, {"abc", 0}, {"", 0}, {"12s", 12000}, {"99999999999999999999", 2147483647u}};
    for (const Case& c : cases) {
        AppState st;
        RecordingServerHost h;
        RemoteServer s(st, h);
        s.settings = server.settings;
        s.settings.timeout = c.text;
        s.accepted(1, "p");
        s.received(1, bytes("BEGN alice s3cret pw\n"));
        EXPECT_EQ(h.timers, std::vector<std::uint32_t>{c.ms}) << c.text;
    }
}

TEST_F(ServerFixture, EmptyPasswordRefusesEveryLogin) {
    server.settings.password.clear();
    server.accepted(1, "10.0.0.2");
    say(1, "BEGN alice \n");
    EXPECT_EQ(host.sent[1], std::string(kReplyReady) + std::string(kReplyIncorrectLogin));
    EXPECT_EQ(host.starts, 0);
    EXPECT_TRUE(debugHas(kDebugNoPassword));
}

TEST_F(ServerFixture, CommandsBeforeLoginAndOtherCaseAreIgnored) {
    state.capture.chain.append({}, std::vector<std::uint8_t>(60, 1));
    server.accepted(1, "10.0.0.2");
    state.capture.stopFlag = 0;
    for (const char* line : {"STOP\n", "RETR\n", "stop\n", "retr\n", "HELO\n", "\n"}) say(1, line);
    EXPECT_EQ(host.sent[1], kReplyReady);
    EXPECT_EQ(state.capture.stopFlag.load(), 0);
    EXPECT_EQ(state.capture.chain.count(), 1u);
    say(1, "BEGN alice s3cret pw\n");
    say(1, "stop\n");
    EXPECT_EQ(state.capture.stopFlag.load(), 0);
    say(1, "RETR\n");  // the capture still runs
    EXPECT_EQ(host.sent[1], std::string(kReplyReady) + std::string(kReplyActivated));
    say(1, "STOP\n");
    EXPECT_EQ(state.capture.stopFlag.load(), 1);
}

TEST_F(ServerFixture, BusyServerRefusesConnectionsAndSecondActivations) {
    server.accepted(1, "10.0.0.2");
    say(1, "BEGN alice s3cret pw\n");
    server.accepted(2, "10.0.0.3");
    EXPECT_EQ(host.sent[2], kReplyBusy);
    EXPECT_EQ(host.closed, std::vector<ConnectionId>{2});
    server.connectionClosed(2);
    say(1, "BEGN alice s3cret pw\n");
    EXPECT_EQ(host.sent[1], std::string(kReplyReady) + std::string(kReplyActivated) + std::string(kReplyBusy));
    EXPECT_EQ(host.starts, 1);
    EXPECT_EQ(server.current(), ConnectionId{1});
    EXPECT_EQ(state.capture.stopFlag.load(), 0);

    // A capture started elsewhere also counts.
    AppState st;
    RecordingServerHost h;
    RemoteServer s(st, h);
    s.settings = server.settings;
    st.capture.runningFlag = 1;
    s.accepted(1, "p");
    s.received(1, bytes("BEGN alice s3cret pw\n"));
    EXPECT_EQ(h.sent[1], std::string(kReplyReady) + std::string(kReplyBusy));
    EXPECT_EQ(h.starts, 0);
}

// A right login whose capture cannot start (no such adapter) is answered with a refusal that
// says so; the connection stays and a later login starts the capture.
TEST_F(ServerFixture, CaptureThatCannotStartIsRefused) {
    host.canStart = false;
    server.accepted(1, "p");
    say(1, "BEGN alice s3cret pw\n");
    EXPECT_EQ(host.sent[1], std::string(kReplyReady) + std::string(kReplyCaptureFailed));
    EXPECT_FALSE(server.busy());
    EXPECT_FALSE(server.loggedIn());
    EXPECT_TRUE(host.timers.empty());
    EXPECT_TRUE(debugHas("The capture could not be started"));
    EXPECT_TRUE(host.closed.empty());
    host.canStart = true;
    say(1, "BEGN alice s3cret pw\n");
    EXPECT_EQ(host.sent[1], std::string(kReplyReady) + std::string(kReplyCaptureFailed) + std::string(kReplyActivated));
    EXPECT_TRUE(server.loggedIn());
}

TEST_F(ServerFixture, SizeLineAndUploadRecordsByteForByte) {
    const std::vector<std::vector<std::uint8_t>> frames = {
        std::vector<std::uint8_t>(60, 0xaa), std::vector<std::uint8_t>(1514, 0x55), {}};
    capturedWith(frames);
    EXPECT_FALSE(server.busy());
    const std::string head = std::string(kReplyReady) + std::string(kReplyActivated);
    EXPECT_EQ(host.sent[1], head + "0 1634\n");
    say(1, "RETR\n");
    std::vector<std::uint8_t> expected;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const std::uint8_t header[20] = {0xea,
                                         0x07,
                                         12,
                                         0,
                                         4,
                                         0,
                                         31,
                                         0,
                                         6,
                                         0,
                                         30,
                                         0,
                                         static_cast<std::uint8_t>(i),
                                         0,
                                         0xf4,
                                         0x01,
                                         static_cast<std::uint8_t>(frames[i].size()),
                                         static_cast<std::uint8_t>(frames[i].size() >> 8),
                                         0,
                                         0};
        expected.insert(expected.end(), header, header + 20);
        expected.insert(expected.end(), frames[i].begin(), frames[i].end());
    }
    EXPECT_EQ(host.sent[1].substr(head.size() + 7), std::string(expected.begin(), expected.end()));
    EXPECT_TRUE(state.capture.chain.empty());
    EXPECT_TRUE(debugHas("3 packets uploaded"));
    EXPECT_EQ(state.capture.byteTotal.load(), 1574);  // left for the next activation
    const std::size_t before = host.sent[1].size();
    say(1, "RETR\n");
    EXPECT_EQ(host.sent[1].size(), before);
    EXPECT_TRUE(debugHas("0 packets uploaded"));
}

TEST_F(ServerFixture, ZeroFrameCaptureAnnouncesZero) {
    capturedWith({});
    EXPECT_EQ(host.sent[1], std::string(kReplyReady) + std::string(kReplyActivated) + "0 0\n");
}

TEST_F(ServerFixture, UploadInPiecesRefusesNewcomersAtOnceAndEndsWithAFailedConnection) {
    capturedWith(std::vector<std::vector<std::uint8_t>>(400, std::vector<std::uint8_t>(1000, 7)));
    server.received(1, bytes("RETR\n"));  // the first piece goes out at once
    ASSERT_TRUE(server.uploading());
    EXPECT_TRUE(server.holdsInput(1));
    const std::size_t firstPiece = host.sent[1].size();
    server.accepted(2, "10.0.0.3");  // answered at once, whatever the upload does
    EXPECT_EQ(host.sent[2], kReplyBusy);
    EXPECT_EQ(host.closed, std::vector<ConnectionId>{2});
    say(1, "STOP\n");
    server.uploadMore(10 * 1020);
    EXPECT_EQ(host.sent[1].size() - firstPiece, 10u * 1020);
    server.connectionClosed(1);  // fails half way
    EXPECT_FALSE(server.uploading());
    EXPECT_TRUE(state.capture.chain.empty());
    EXPECT_TRUE(std::any_of(host.debugLines.begin(), host.debugLines.end(),
                            [](const std::string& l) { return l.starts_with("Upload ended by the connection"); }));
    // Then a newcomer is served.
    server.accepted(3, "10.0.0.3");
    EXPECT_EQ(host.sent[3], kReplyReady);
    EXPECT_TRUE(server.serves(3));
    EXPECT_FALSE(server.current());
}

// A logged-in session is never ended by a stranger: between the size line and RETR, during the
// upload and after it, newcomers are answered busy, and the client's input that waited during the
// upload is handled afterwards.
TEST_F(ServerFixture, StrangersNeverEndALoggedInSession) {
    capturedWith(std::vector<std::vector<std::uint8_t>>(300, std::vector<std::uint8_t>(1000, 7)));
    ConnectionId stranger = 10;
    const auto strangerIsRefused = [&] {
        server.accepted(stranger, "10.0.0.66");
        EXPECT_EQ(host.sent[stranger], kReplyBusy);
        EXPECT_EQ(host.closed.back(), stranger);
        EXPECT_EQ(server.current(), ConnectionId{1});
        ++stranger;
    };
    strangerIsRefused();
    say(1, "RETR\n");
    strangerIsRefused();
    say(1, "BEGN alice");  // waits for the end of the upload
    say(1, " s3cret pw\n");
    while (server.uploading()) server.uploadMore();
    EXPECT_EQ(host.sent[1].size(), kReplyReady.size() + kReplyActivated.size() + sizeLine(306000).size() + 306000u +
                                       kReplyActivated.size());
    EXPECT_EQ(host.starts, 2);
    strangerIsRefused();
    EXPECT_EQ(std::count(host.closed.begin(), host.closed.end(), ConnectionId{1}), 0);
}

// What a client sends while its input waits is bounded by one command line: past that the
// connection is closed, and the upload with it.
TEST_F(ServerFixture, HeldInputIsBoundedByTheLineLimit) {
    capturedWith(std::vector<std::vector<std::uint8_t>>(300, std::vector<std::uint8_t>(1000, 7)));
    say(1, "RETR\n");
    say(1, std::string(RemoteServer::kHeldInputLimit - 5, 'x'));
    say(1, "STOP\n");
    EXPECT_TRUE(server.uploading());
    say(1, "x");
    EXPECT_FALSE(server.uploading());
    EXPECT_FALSE(server.current());
    EXPECT_TRUE(state.capture.chain.empty());
    EXPECT_EQ(host.closed, std::vector<ConnectionId>{1});
}

// Before a login, connections are served side by side, each with its own line: what one sends or
// how it ends never touches another. The logged-in one's close ends its capture.
TEST_F(ServerFixture, ConnectionsBeforeALoginNeverTouchEachOther) {
    server.accepted(1, "10.0.0.2");
    server.accepted(2, "10.0.0.3");
    EXPECT_TRUE(host.closed.empty());
    state.capture.stopFlag = 0;
    say(1, "BEGN alice s3c");
    say(2, "ret pw\n");  // not the rest of connection 1's line
    EXPECT_EQ(host.sent[2], std::string(kReplyReady));
    server.connectionClosed(1);
    EXPECT_EQ(state.capture.stopFlag.load(), 0);
    EXPECT_TRUE(server.serves(2));
    EXPECT_EQ(host.starts, 0);
    say(2, "BEGN alice s3cret pw\n");
    EXPECT_EQ(host.starts, 1);
    EXPECT_EQ(server.current(), ConnectionId{2});
    server.connectionClosed(2);
    EXPECT_EQ(state.capture.stopFlag.load(), 1);
    EXPECT_TRUE(debugHas("Connection closed"));
    EXPECT_FALSE(server.current());
}

// A login that waits to be checked is never pushed out by a newcomer: newcomers take the place of
// the oldest connection without a waiting login, and are refused busy when every place holds one.
TEST_F(ServerFixture, WaitingLoginsAreNeverPushedOut) {
    std::int64_t now = 0;
    server.clock = [&now] { return now; };
    server.accepted(100, "10.9.9.9");
    say(100, "BEGN alice wrong\n");  // the gate closes for a second
    const std::size_t places = RemoteServer::kServedConnections;
    for (ConnectionId c = 1; c < places; ++c) {
        server.accepted(c, "10.0.0." + std::to_string(c));
        say(c, "BEGN alice guess\n");
    }
    EXPECT_EQ(server.waitingLogins(), places - 1);
    server.accepted(50, "10.0.0.50");  // takes the place of the idle connection 100
    EXPECT_EQ(host.closed, std::vector<ConnectionId>{100});
    EXPECT_EQ(host.sent[50], kReplyReady);
    say(50, "BEGN alice s3cret pw\n");
    EXPECT_EQ(server.waitingLogins(), places);
    for (ConnectionId c = 60; c < 63; ++c) {
        server.accepted(c, "10.0.0.1");
        EXPECT_EQ(host.sent[c], kReplyBusy);
        EXPECT_EQ(host.closed.back(), c);
    }
    EXPECT_EQ(server.waitingLogins(), places);
    // In the order they came: guess 1 fails and closes the gate again, then the others in turn;
    // the right login takes the server, and whoever still waits is refused unchecked.
    for (int step = 0; step < 200 && !server.loggedIn(); ++step) {
        now += host.loginDelays.back();
        server.loginDelayPassed();
    }
    EXPECT_TRUE(server.loggedIn());
    EXPECT_EQ(server.current(), ConnectionId{50});
    // Each guess was checked before the right login; the session then has the server to itself.
    for (ConnectionId c = 1; c < places; ++c)
        EXPECT_EQ(host.sent[c], std::string(kReplyReady) + std::string(kReplyIncorrectLogin) + std::string(kReplyBusy))
            << c;
}

TEST_F(ServerFixture, OverlongLineClosesTheConnection) {
    server.accepted(1, "10.0.0.2");
    const std::string almost(LineBuffer::kRoom - 1, 'A');
    say(1, almost);
    EXPECT_TRUE(server.serves(1));
    say(1, "AB\n");  // the buffer fills before the line feed is taken
    EXPECT_FALSE(server.serves(1));
    EXPECT_EQ(host.closed, std::vector<ConnectionId>{1});
    EXPECT_EQ(host.sent[1], kReplyReady);

    // One byte less fits, line feed included.
    AppState st;
    RecordingServerHost h;
    RemoteServer s(st, h);
    s.accepted(1, "p");
    s.received(1, bytes(std::string(LineBuffer::kRoom - 1, 'A') + "\n"));
    EXPECT_TRUE(s.serves(1));
}

TEST_F(ServerFixture, ShutDownStopsAndClosesEverything) {
    server.accepted(1, "10.0.0.2");
    say(1, "BEGN alice s3cret pw\n");
    server.shutDown();
    EXPECT_EQ(state.capture.stopFlag.load(), 1);
    EXPECT_EQ(state.capture.remoteCapture.load(), 0);
    EXPECT_EQ(host.closed, std::vector<ConnectionId>{1});
}

}  // namespace
}  // namespace corvane

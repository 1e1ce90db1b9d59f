// The server's wire bytes, pinned by a plain socket client against the real QtNetwork transport,
// with a capture source the test feeds instead of an adapter.
#include "remote_peer.h"

namespace corvane::cli {
namespace {

using namespace wire;
using namespace std::chrono_literals;

struct RemoteWire : ServerFixture {};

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

// Connections that have not logged in are served side by side until one does; the oldest idle one
// gives its place to a newcomer when all are taken, and a login refuses the rest busy.
TEST_F(RemoteWire, IdleConnectionsAreServedUntilOneLogsIn) {
    std::vector<std::unique_ptr<Peer>> idle;
    for (std::size_t i = 0; i < RemoteServer::kServedConnections; ++i) {
        idle.push_back(std::make_unique<Peer>(transport.port(), &source));
        EXPECT_EQ(idle.back()->read(23), kReplyReady) << i;
    }
    Peer last(transport.port(), &source);
    EXPECT_EQ(last.read(23), kReplyReady);
    EXPECT_TRUE(idle[0]->closedByServer());
    last.send("BEGN username pw 1\n");
    EXPECT_EQ(last.read(20), kReplyActivated);
    for (std::size_t i = 1; i < idle.size(); ++i) {
        EXPECT_EQ(idle[i]->read(kReplyBusy.size()), kReplyBusy) << i;
        EXPECT_TRUE(idle[i]->closedByServer()) << i;
    }
}

}  // namespace
}  // namespace corvane::cli

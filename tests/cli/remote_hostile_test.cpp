// Hostile peers against the real QtNetwork transports on loopback: clients that flood a stalled
// upload, crowd in, guess passwords or send damaged lines, a server process out of descriptors, and
// servers that send records no frame can be or announce more than memory holds. Each runs with a
// bounded number of connections and bytes and ends within a few seconds.
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>

#include <QEventLoop>

#include "platform/available_memory.h"
#include "remote_peer.h"

namespace corvane::cli {
namespace {

using namespace wire;
using namespace std::chrono_literals;

// Waits without spinning, so that the process's CPU time is the server's own.
void idle(std::chrono::milliseconds span) {
    QEventLoop loop;
    QTimer::singleShot(static_cast<int>(span.count()), &loop, &QEventLoop::quit);
    loop.exec();
}

std::chrono::microseconds cpuTime() {
    rusage use{};
    ::getrusage(RUSAGE_SELF, &use);
    const auto us = [](const timeval& t) { return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec); };
    return us(use.ru_utime) + us(use.ru_stime);
}

struct HostileClients : ServerFixture {
    HostileClients() { EXPECT_TRUE(listening); }
    // A logged-in client whose capture of `frames` full-size frames has ended and whose upload
    // has begun and stalled, since the client reads nothing.
    std::unique_ptr<Peer> stalledUpload(int frames) {
        auto peer = activated();
        for (int i = 0; i < frames; ++i) source.push(frame(1514, static_cast<std::uint8_t>(i)));
        peer->send("STOP\n");
        EXPECT_EQ(peer->read(sizeLine(frames * 1534).size()), sizeLine(frames * 1534));
        peer->send("RETR\n");
        pump(200ms);
        EXPECT_TRUE(transport.server().uploading());
        return peer;
    }
    bool debugStartsWith(std::string_view text) const {
        return std::any_of(transport.lines.begin(), transport.lines.end(),
                           [&](const std::string& l) { return l.starts_with(text); });
    }
};

TEST_F(HostileClients, StalledUploadStopsReadingFromItsClient) {
    auto peer = stalledUpload(20000);
    // The server reads nothing while the upload waits for the client: of 64 MiB only what the
    // sockets' buffers hold goes out.
    const std::size_t sent = peer->flood(std::size_t{64} << 20, 3s, "STOP\n");
    EXPECT_LT(sent, std::size_t{16} << 20);
    EXPECT_TRUE(transport.server().uploading());
    // The upload still arrives whole, and what waited is read after it.
    EXPECT_EQ(peer->read(20000u * 1534).size(), 20000u * 1534);
    EXPECT_TRUE(transport.has("20000 packets uploaded"));
    pump(300ms);
    EXPECT_EQ(transport.server().current(), ConnectionId{1});
    EXPECT_EQ(peer->drain(), "");
}

TEST_F(HostileClients, BytesSentDuringAnUploadAreHandledAfterIt) {
    auto peer = stalledUpload(5000);
    peer->send("BEGN username pw 1\n");
    EXPECT_EQ(peer->read(5000u * 1534).size(), 5000u * 1534);
    EXPECT_EQ(peer->read(kReplyActivated.size()), kReplyActivated);
    EXPECT_EQ(source.starts, 2);
}

TEST_F(HostileClients, NewcomersAreAnsweredAtOnceDuringAStalledUpload) {
    auto peer = stalledUpload(20000);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 30; ++i) {
        Peer newcomer(transport.port(), &source);
        ASSERT_EQ(newcomer.read(100), kReplyBusy) << i;
        EXPECT_TRUE(newcomer.closedByServer());
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    EXPECT_TRUE(transport.server().uploading());
    EXPECT_EQ(transport.server().current(), ConnectionId{1});
}

TEST_F(HostileClients, StrangerNeverEndsALoggedInSession) {
    auto peer = activated();
    for (int i = 0; i < 3; ++i) source.push(frame(60, static_cast<std::uint8_t>(i)));
    peer->send("STOP\n");
    EXPECT_EQ(peer->read(6), "0 240\n");
    // Between the size line and RETR, and after the upload: busy, and the session goes on.
    Peer stranger(transport.port(), &source);
    EXPECT_EQ(stranger.read(100), kReplyBusy);
    EXPECT_TRUE(stranger.closedByServer());
    peer->send("RETR\n");
    EXPECT_EQ(peer->read(240).size(), 240u);
    Peer later(transport.port(), &source);
    EXPECT_EQ(later.read(100), kReplyBusy);
    peer->send("BEGN username pw 1\n");
    EXPECT_EQ(peer->read(kReplyActivated.size()), kReplyActivated);
}

TEST_F(HostileClients, AcceptBacksOffWhileNoDescriptorIsLeft) {
    Peer waiting(transport.port(), &source);  // its handshake is done; accepting it needs a descriptor
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
    int highest = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        highest = std::max(highest, std::atoi(entry.path().filename().c_str()));
    rlimit low = old;
    low.rlim_cur = static_cast<rlim_t>(highest) + 1;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    std::vector<int> filler;
    for (int fd; (fd = ::dup(0)) >= 0;) filler.push_back(fd);
    const auto before = cpuTime();
    idle(1000ms);
    const auto spent = cpuTime() - before;
    for (int fd : filler) ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &old);
    EXPECT_LT(spent, 200ms);
    EXPECT_TRUE(debugStartsWith("Cannot accept a connection: no descriptor left"));
    // Once descriptors are free again the waiting connection is served.
    EXPECT_EQ(waiting.read(kReplyReady.size()), kReplyReady);
}

TEST_F(HostileClients, LoginGuessesAreSlowedDownAndEndTheConnection) {
    Peer guesser(transport.port(), &source);
    ASSERT_EQ(guesser.read(kReplyReady.size()), kReplyReady);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i) guesser.send("BEGN username guess" + std::to_string(i) + "\n");
    std::string refusals;
    for (int i = 0; i < 3; ++i) refusals += guesser.read(kReplyIncorrectLogin.size());
    EXPECT_TRUE(guesser.closedByServer());
    const auto spent = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(refusals, std::string(kReplyIncorrectLogin) + std::string(kReplyIncorrectLogin) +
                            std::string(kReplyIncorrectLogin));
    EXPECT_GE(spent, 1700ms);  // 250 + 500 + 1000 ms
    EXPECT_TRUE(transport.has("Too many failed logins from 127.0.0.1; connection closed"));
    EXPECT_EQ(source.starts, 0);
    // The right login still gets in.
    Peer right(transport.port(), &source);
    ASSERT_EQ(right.read(kReplyReady.size()), kReplyReady);
    right.send("BEGN username pw 1\n");
    EXPECT_EQ(right.read(kReplyActivated.size()), kReplyActivated);
}

TEST_F(HostileClients, DamagedLinesNeverShowWhatFollowsTheirCommandWord) {
    Peer peer(transport.port(), &source);
    ASSERT_EQ(peer.read(kReplyReady.size()), kReplyReady);
    for (std::string_view line : {std::string_view("BE\0N username pw 1\n", 19), std::string_view("begn username pw 1\n"),
                                  std::string_view(" BEGN username pw 1\n"), std::string_view("STOP username pw 1\n")})
        peer.send(line);
    EXPECT_EQ(peer.drain(), "");
    EXPECT_TRUE(transport.has("BE?N"));
    EXPECT_TRUE(transport.has("begn"));
    for (const std::string& line : transport.lines) EXPECT_EQ(line.find("pw 1"), std::string::npos) << line;
}

// A listening socket of the test that plays a hostile server for the real client transport.
class FakeServer {
public:
    FakeServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 4);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~FakeServer() { ::close(fd_); }
    std::uint16_t port() const { return port_; }
    std::unique_ptr<Peer> accept() {
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < end) {
            const int fd = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK);
            if (fd >= 0) return std::make_unique<Peer>(Peer::Accepted{fd});
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        }
        return nullptr;
    }

private:
    int fd_ = -1;
    std::uint16_t port_ = 0;
};

// The client transport, logging in as soon as it is greeted, with what it shows.
class RecordingClient : public QtClientTransport {
public:
    using QtClientTransport::QtClientTransport;
    void status(std::string_view text) override { statuses.emplace_back(text); }
    void serverLine(char kind, std::string_view text) override {
        if (kind == '+' && text == "Corvane Server Ready") client().captureButton("username", "pw 1");
    }
    void ended(ClientEnd h, std::size_t n) override {
        how = h;
        records = n;
        done = true;
    }
    bool waitUntilDone() {
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (!done && std::chrono::steady_clock::now() < end) QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        return done;
    }
    std::vector<std::string> statuses;
    ClientEnd how{};
    std::size_t records = 0;
    bool done = false;
};

struct HostileServers : ::testing::Test {
    HostileServers() {
        application();
        client.client().connect("127.0.0.1", server.port());
        peer = server.accept();
        EXPECT_TRUE(peer);
        peer->send(kReplyReady);
        EXPECT_EQ(peer->read(19), "BEGN username pw 1\n");
        peer->send(kReplyActivated);
    }
    static std::string record(std::int32_t length, std::size_t bytes, std::uint8_t mark) {
        std::string r(20, '\0');
        for (int i = 0; i < 4; ++i) r[16 + i] = static_cast<char>(static_cast<std::uint32_t>(length) >> (8 * i));
        std::string f(bytes, static_cast<char>(mark));
        if (bytes > 14) {
            f[12] = 0x08;
            f[13] = 0x00;
            f[14] = 0x45;
        }
        return r + f;
    }

    AppState state;
    RecordingClient client{state};
    FakeServer server;
    std::unique_ptr<Peer> peer;
};

TEST_F(HostileServers, RecordLongerThanAFrameIsABrokenDownload) {
    const std::string stream = record(60, 60, 1) + record(1515, 1515, 2) + record(60, 60, 3);
    peer->send(sizeLine(static_cast<std::int64_t>(stream.size())));
    EXPECT_EQ(peer->read(5), kCommandRetr);
    peer->send(stream);
    ASSERT_TRUE(client.waitUntilDone());
    EXPECT_EQ(client.how, ClientEnd::Broken);
    EXPECT_EQ(client.statuses.back(), "Broken download: record 2 is 1515 bytes long, longer than 1514 bytes.");
    EXPECT_EQ(state.packets.size(), 1u);
    EXPECT_TRUE(peer->closedByServer());
}

TEST_F(HostileServers, TotalBeyondMemoryIsRefusedWithoutRetr) {
    const auto available = availableMemoryBytes();
    ASSERT_TRUE(available);
    const std::int64_t total = *available + (std::int64_t{1} << 30);
    peer->send(sizeLine(total));
    ASSERT_TRUE(client.waitUntilDone());
    EXPECT_EQ(client.how, ClientEnd::OutOfMemory);
    EXPECT_EQ(client.statuses.back(), "Not enough memory to download " + std::to_string(total) + " bytes.");
    EXPECT_EQ(peer->drain(), "");
    EXPECT_TRUE(peer->closedByServer());
}

TEST_F(HostileServers, RecordsAreListedAsTheyArrive) {
    const std::string first = record(60, 60, 1);
    const std::string rest = record(1514, 1514, 2) + record(100, 100, 3);
    peer->send(sizeLine(static_cast<std::int64_t>(first.size() + rest.size())));
    EXPECT_EQ(peer->read(5), kCommandRetr);
    peer->send(first);
    pump(100ms);
    EXPECT_EQ(state.packets.size(), 1u);
    EXPECT_EQ(client.client().phase(), ClientPhase::Downloading);
    peer->send(rest);
    ASSERT_TRUE(client.waitUntilDone());
    EXPECT_EQ(client.how, ClientEnd::Downloaded);
    EXPECT_EQ(state.packets.size(), 3u);
}

}  // namespace
}  // namespace corvane::cli

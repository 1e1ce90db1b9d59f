#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/whois_client.h"

namespace corvane {
namespace {

// A one-shot whois server on loopback: reads the query line, sends the answer in the given
// pieces (a short pause between them) and closes; or, when silent, says nothing until closed.
class LoopbackWhoisServer {
public:
    explicit LoopbackWhoisServer(std::vector<std::string> pieces, bool silent = false) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener_, 1) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return;
        port = ntohs(a.sin_port);
        thread_ = std::thread([this, pieces = std::move(pieces), silent] {
            const int c = ::accept(listener_, nullptr, nullptr);
            if (c < 0) return;
            char buf[256];
            while (query.find("\r\n") == std::string::npos) {
                const ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                query.append(buf, static_cast<std::size_t>(n));
            }
            queryRead = true;
            if (silent) {
                ::recv(c, buf, sizeof buf, 0);  // until the client gives up
            } else {
                for (const std::string& p : pieces) {
                    ::send(c, p.data(), p.size(), MSG_NOSIGNAL);
                    std::this_thread::sleep_for(std::chrono::milliseconds(30));
                }
            }
            ::close(c);
        });
    }
    ~LoopbackWhoisServer() {
        if (thread_.joinable()) thread_.join();
        ::close(listener_);
    }
    // What the client sent; waits for the server to finish.
    std::string receivedQuery() {
        if (thread_.joinable()) thread_.join();
        return query;
    }
    std::uint16_t port = 0;
    std::atomic<bool> queryRead{false};  // the query line has arrived (or the client closed first)

private:
    std::string query;
    int listener_ = -1;
    std::thread thread_;
};

struct WhoisRun {
    bool ok = false;
    std::vector<std::string> statuses;
    std::string text;
};

WhoisRun lookup(std::uint16_t port, std::string_view query, WhoisOptions options = {}) {
    WhoisRun r;
    WhoisEvents events;
    events.status = [&](std::string_view s) { r.statuses.emplace_back(s); };
    events.text = [&](std::string_view t) { r.text += t; };
    r.ok = runWhois({"127.0.0.1", port}, query, events, options);
    return r;
}

TEST(WhoisClient, SendsTheQueryLineAndConvertsLineFeeds) {
    LoopbackWhoisServer server({"Domain Name: EXAMPLE.COM\nRegistrar: Test", " Registrar\n\nend of answer"});
    ASSERT_NE(server.port, 0);
    const WhoisRun r = lookup(server.port, "example.com");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(server.receivedQuery(), "example.com\r\n");
    EXPECT_EQ(r.text, "Domain Name: EXAMPLE.COM\r\nRegistrar: Test Registrar\r\n\r\nend of answer");
    EXPECT_EQ(r.statuses, (std::vector<std::string>{"Looking up host...", "Connecting...", "Connected.",
                                                    "Connected. Waiting for reply...", "Connection closed."}));
}

TEST(WhoisClient, EmptyQueryAndEmbeddedLineBreaks) {
    {
        LoopbackWhoisServer server({"ok\n"});
        EXPECT_TRUE(lookup(server.port, "").ok);
        EXPECT_EQ(server.receivedQuery(), "\r\n");
    }
    {
        LoopbackWhoisServer server({"ok\n"});
        const WhoisRun r = lookup(server.port, "a.example\r\nsecond query");
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.text, "ok\r\n");
        EXPECT_EQ(server.receivedQuery(), "a.example\r\n");  // the query cannot add lines
    }
}

TEST(WhoisClient, RefusedAndSilentServers) {
    std::uint16_t closedPort;
    {
        LoopbackWhoisServer gone({});
        closedPort = gone.port;
        lookup(gone.port, "x");  // lets the server finish; its port is closed afterwards
    }
    const WhoisRun refused = lookup(closedPort, "example.com");
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.statuses.back(), "Connection refused.");

    LoopbackWhoisServer silent({}, true);
    WhoisOptions quick;
    quick.idleTimeout = std::chrono::milliseconds(200);
    const WhoisRun timedOut = lookup(silent.port, "example.com", quick);
    EXPECT_FALSE(timedOut.ok);
    EXPECT_EQ(timedOut.statuses.back(), "Connection timed out.");
}

TEST(WhoisClient, CancelEndsAWaitingLookupSoon) {
    LoopbackWhoisServer silent({}, true);
    std::atomic<bool> cancelled{false};
    WhoisOptions options;
    options.cancelled = &cancelled;
    // Cancelled once the lookup has sent its query and waits for the answer.
    std::thread canceller([&] {
        for (int i = 0; i < 500 && !silent.queryRead; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        cancelled = true;
    });
    const auto start = std::chrono::steady_clock::now();
    const WhoisRun r = lookup(silent.port, "example.com", options);
    const auto took = std::chrono::steady_clock::now() - start;
    canceller.join();
    EXPECT_EQ(silent.receivedQuery(), "example.com\r\n");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.statuses.back(), "Lookup cancelled.");
    EXPECT_LT(took, std::chrono::seconds(2));
}

}  // namespace
}  // namespace corvane

#include "platform/icmp_probe.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <thread>

#include "rules/trace.h"
#include "tool_namespaces.h"
#include "tools/echo_request.h"
#include "tools/tool_services.h"

namespace corvane {
namespace {

using tooltest::isRoot;
using tooltest::ToolNamespace;
using tooltest::toolPrefix;

constexpr Ipv4 kLoopback = 0x7F000001;
constexpr Ipv4 kSilent = 0x0A4D0002;  // 10.77.0.2: nobody answers

ProbeOptions quick(ProbeOptions::Socket socket = ProbeOptions::Socket::Automatic) {
    ProbeOptions o;
    o.wait = std::chrono::milliseconds(400);
    o.limit = std::chrono::milliseconds(800);
    o.socket = socket;
    return o;
}

// Sends echo requests to 127.0.0.1 from a raw socket of its own with another identifier, as
// another program's ping would, until stopped; the replies reach every raw ICMP socket.
class ForeignPinger {
public:
    ForeignPinger() {
        thread_ = std::thread([this] {
            const int fd = ::socket(AF_INET, SOCK_RAW, IPPROTO_ICMP);
            if (fd < 0) return;
            sockaddr_in to{};
            to.sin_family = AF_INET;
            to.sin_addr.s_addr = htonl(kLoopback);
            const auto otherId = static_cast<std::uint16_t>(~::getpid());
            for (std::uint16_t seq = 1; !stop_; ++seq) {
                // The same sequence numbers as ours, so only the identifier tells them apart.
                const EchoRequest r = buildEchoRequest(otherId, static_cast<std::uint16_t>(seq % 4 + 1), 0);
                if (::sendto(fd, r.data(), r.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to) > 0) ++sent;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            ::close(fd);
        });
    }
    ~ForeignPinger() {
        stop_ = true;
        thread_.join();
    }
    std::atomic<int> sent{0};

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST(IcmpProbe, LoopbackAnswersAndSequenceCountsUp) {
    if (!isRoot()) GTEST_SKIP() << "needs root for a raw ICMP socket";
    std::string traced;
    setTraceSink([&](std::string_view t) { traced += t; });
    const std::uint32_t before = probeRequestsSent();
    for (int i = 0; i < 2; ++i) {
        ProbeRecord r;
        r.destination = kLoopback;
        r.timeToLive = 32;
        probeEcho(r, quick(ProbeOptions::Socket::RawOnly));
        EXPECT_EQ(r.failure, ProbeFailure::None);
        EXPECT_EQ(r.answerType, kIcmpEchoReply);
        EXPECT_EQ(r.responder, kLoopback);
        EXPECT_GE(r.roundTrip, 0);
        EXPECT_LT(r.roundTrip, kNoAnswer);
    }
    setTraceSink({});
    EXPECT_EQ(probeRequestsSent(), before + 2);
    EXPECT_EQ(traced, "min=1\r\nmin=1\r\n");
}

TEST(IcmpProbe, IgnoresAnswersMeantForAnotherPing) {
    if (!isRoot()) GTEST_SKIP() << "needs root for raw ICMP sockets and a network namespace";
    ToolNamespace ns(toolPrefix("pi"));
    ASSERT_TRUE(ns.ok());
    // 10.77.0.2 lies behind a veth pair whose far end has no address, with a fixed neighbour
    // entry: requests go out and vanish, and no ARP failure ever answers for them.
    const std::string near = toolPrefix("pa"), far = toolPrefix("pb");
    ASSERT_TRUE(ns.run("ip link add " + near + " type veth peer name " + far));
    ASSERT_TRUE(ns.run("ip addr add 10.77.0.1/24 dev " + near));
    ASSERT_TRUE(ns.run("ip link set " + near + " up"));
    ASSERT_TRUE(ns.run("ip link set " + far + " up"));
    ASSERT_TRUE(ns.run("ip neigh replace 10.77.0.2 lladdr 02:00:00:00:00:99 dev " + near + " nud permanent"));
    ASSERT_TRUE(ns.enter());
    {
        ForeignPinger other;
        // A stale answer in the record is cleared, and the other program's echo replies, which
        // this raw socket sees all the while, are not taken for an answer to us.
        ProbeRecord silent;
        silent.destination = kSilent;
        silent.roundTrip = 5;
        silent.responder = kLoopback;
        silent.answerType = kIcmpEchoReply;
        probeEcho(silent, quick(ProbeOptions::Socket::RawOnly));
        EXPECT_EQ(silent.roundTrip, kNoAnswer);
        EXPECT_EQ(silent.responder, 0u);
        EXPECT_EQ(silent.answerType, 0);
        EXPECT_EQ(silent.failure, ProbeFailure::None);

        // Our own reply is still found among theirs.
        ProbeRecord loop;
        loop.destination = kLoopback;
        probeEcho(loop, quick(ProbeOptions::Socket::RawOnly));
        EXPECT_EQ(loop.answerType, kIcmpEchoReply);
        EXPECT_LT(loop.roundTrip, kNoAnswer);
        EXPECT_GT(other.sent.load(), 20);
    }
    ns.leave();
}

TEST(IcmpProbe, ARequestThatCannotBeSentNamesTheSystemsReason) {
    if (!isRoot()) GTEST_SKIP() << "needs root to make a network namespace";
    // A namespace with only its loopback adapter: no route leads to 10.77.0.2.
    ToolNamespace ns(toolPrefix("pu"));
    ASSERT_TRUE(ns.ok());
    ASSERT_TRUE(ns.enter());
    for (const auto socket : {ProbeOptions::Socket::RawOnly, ProbeOptions::Socket::DatagramOnly}) {
        ASSERT_TRUE(ns.sysctl("net.ipv4.ping_group_range='0 2147483647'"));
        ProbeRecord r;
        r.destination = kSilent;
        probeEcho(r, quick(socket));
        EXPECT_EQ(r.failure, ProbeFailure::SendFailed);
        EXPECT_EQ(r.systemError, ENETUNREACH);
        EXPECT_EQ(probeFailureText(r), "The echo request could not be sent: Network is unreachable.");
        EXPECT_EQ(r.roundTrip, kNoAnswer);
    }
    ns.leave();
}

TEST(IcmpProbe, DatagramSocketWhereTheSystemAllowsIt) {
    if (!isRoot()) GTEST_SKIP() << "needs root to make a network namespace";
    ToolNamespace ns(toolPrefix("pg"));
    ASSERT_TRUE(ns.ok());
    ASSERT_TRUE(ns.enter());
    ProbeRecord r;
    r.destination = kLoopback;
    // No group may open ICMP datagram sockets: refused, and said so.
    ASSERT_TRUE(ns.sysctl("net.ipv4.ping_group_range='1 0'"));
    probeEcho(r, quick(ProbeOptions::Socket::DatagramOnly));
    EXPECT_EQ(r.failure, ProbeFailure::SocketRefused);
    EXPECT_EQ(r.roundTrip, kNoAnswer);
    // Every group may: the echo reply comes through the datagram socket.
    ASSERT_TRUE(ns.sysctl("net.ipv4.ping_group_range='0 2147483647'"));
    probeEcho(r, quick(ProbeOptions::Socket::DatagramOnly));
    EXPECT_EQ(r.failure, ProbeFailure::None);
    EXPECT_EQ(r.answerType, kIcmpEchoReply);
    EXPECT_EQ(r.responder, kLoopback);
    ns.leave();
}

}  // namespace
}  // namespace corvane

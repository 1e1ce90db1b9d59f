#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "../platform/tool_namespaces.h"

namespace {

using corvane::tooltest::isRoot;
using corvane::tooltest::RoutedPath;
using corvane::tooltest::ToolNamespace;
using corvane::tooltest::toolPrefix;

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs a command line (the CLI, maybe under "ip netns exec") with stdout and stderr caught.
class CliRunner {
public:
    CliRunner() {
        dir_ = std::filesystem::temp_directory_path() /
               ("corvane-tools-cli-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::create_directories(dir_);
    }
    ~CliRunner() { std::filesystem::remove_all(dir_); }

    // prefix: e.g. "ip netns exec NAME"; args after the CLI path.
    std::string command(const std::string& prefix, const std::string& args) const {
        // An empty config directory: no stored settings change the defaults.
        return "CORVANE_HOME=" + (dir_ / "home").string() + " " + prefix + " " + binary_ + " " + args;
    }
    // Runs a copy of the binary from now on: a copy leaves the file capabilities behind (they live in
    // an extended attribute), so the run is unprivileged whatever was applied to the built binary.
    bool withoutCapabilities() {
        const auto copy = dir_ / "corvane-cli";
        std::error_code ec;
        std::filesystem::copy_file(CORVANE_CLI_PATH, copy, std::filesystem::copy_options::overwrite_existing, ec);
        if (ec) return false;
        binary_ = copy.string();
        return true;
    }
    // Where run(…, name) catches stdout.
    std::filesystem::path outputOf(const std::string& name) const { return dir_ / (name + ".out"); }
    Result run(const std::string& prefix, const std::string& args, const std::string& name = "r") const {
        const auto out = outputOf(name), err = dir_ / (name + ".err");
        const std::string line = command(prefix, args) + " >" + out.string() + " 2>" + err.string();
        Result r;
        const int rc = std::system(line.c_str());
        r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        r.out = readFile(out);
        r.err = readFile(err);
        return r;
    }

private:
    static inline int counter_ = 0;
    std::filesystem::path dir_;
    std::string binary_ = CORVANE_CLI_PATH;
};

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> v;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
}

std::vector<std::string> cells(const std::string& line) {
    std::vector<std::string> v;
    std::size_t start = 0;
    for (;;) {
        const auto tab = line.find('\t', start);
        v.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos) return v;
        start = tab + 1;
    }
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(ToolsCli, PingLoopback) {
    if (!isRoot()) GTEST_SKIP() << "needs root for a raw ICMP socket";
    CliRunner cli;
    const Result r = cli.run("", "ping 127.0.0.1 -n 2");
    EXPECT_EQ(r.status, 0) << r.err;
    const auto rows = lines(r.out);
    ASSERT_EQ(rows.size(), 2u) << r.out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto c = cells(rows[i]);
        ASSERT_EQ(c.size(), 4u) << rows[i];
        EXPECT_EQ(c[0], std::to_string(i + 1));
        EXPECT_EQ(c[1], "127.0.0.1");
        EXPECT_TRUE(c[2].ends_with(" ms")) << c[2];
        EXPECT_EQ(c[3], "Host is alive");
    }
    EXPECT_EQ(lines(r.err).front(), "Looking up host ...");
    EXPECT_TRUE(has(r.err, "Pinging 127.0.0.1 ...\n"));
    EXPECT_TRUE(has(r.err, "Average Roundtrip Time = "));
    EXPECT_EQ(lines(r.err).back(), "Ping Complete.");
}

TEST(ToolsCli, PingWithoutTriesAndBadUsage) {
    CliRunner cli;
    const Result none = cli.run("", "ping 127.0.0.1 -n 0");
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "");
    EXPECT_EQ(none.err, "Looking up host ...\nPinging 127.0.0.1 ...\nPing Complete.\n");
    EXPECT_EQ(cli.run("", "ping 127.0.0.1 -n many").status, 2);
    EXPECT_EQ(cli.run("", "ping").status, 2);
    EXPECT_EQ(cli.run("", "traceroute 10.0.0.1 --max-hops 32").status, 2);
    EXPECT_EQ(cli.run("", "whois x --server host:99999").status, 2);
}

TEST(ToolsCli, PingIgnoresAnotherPingRunningAtTheSameTime) {
    if (!isRoot()) GTEST_SKIP() << "needs root for raw ICMP sockets and a network namespace";
    ToolNamespace ns(toolPrefix("c2"));
    ASSERT_TRUE(ns.ok());
    const std::string near = toolPrefix("ca"), far = toolPrefix("cb");
    ASSERT_TRUE(ns.run("ip link add " + near + " type veth peer name " + far));
    ASSERT_TRUE(ns.run("ip addr add 10.77.0.1/24 dev " + near));
    ASSERT_TRUE(ns.run("ip link set " + near + " up"));
    ASSERT_TRUE(ns.run("ip link set " + far + " up"));
    ASSERT_TRUE(ns.run("ip neigh replace 10.77.0.2 lladdr 02:00:00:00:00:99 dev " + near + " nud permanent"));
    CliRunner cli;
    // A busy ping of loopback in the background, whose echo replies our raw socket sees too,
    // while we ping an address that never answers.
    Result busy;
    std::thread other([&] { busy = cli.run("ip netns exec " + ns.name(), "ping 127.0.0.1 -n 12", "busy"); });
    // Under way once its first answer is listed.
    for (int i = 0; i < 500 && readFile(cli.outputOf("busy")).find('\n') == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_NE(readFile(cli.outputOf("busy")).find("Host is alive\n"), std::string::npos) << "the busy ping is under way";
    const Result quiet = cli.run("ip netns exec " + ns.name(), "ping 10.77.0.2 -n 2 --wait-ms 300", "quiet");
    other.join();
    const auto quietRows = lines(quiet.out);
    ASSERT_EQ(quietRows.size(), 2u) << quiet.out;
    for (const auto& row : quietRows)
        EXPECT_EQ(row, row.substr(0, 1) + "\t - - - \t - - - \tError: No response from host");
    EXPECT_FALSE(has(quiet.err, "Average"));
    const auto busyRows = lines(busy.out);
    ASSERT_EQ(busyRows.size(), 12u) << busy.out;
    for (const auto& row : busyRows) EXPECT_TRUE(row.ends_with("\tHost is alive")) << row;
}

TEST(ToolsCli, TracerouteThroughARouter) {
    if (!isRoot()) GTEST_SKIP() << "needs root for raw ICMP sockets and network namespaces";
    RoutedPath path("t");
    ASSERT_TRUE(path.ok()) << path.failedStep;
    CliRunner cli;
    const Result r = cli.run("ip netns exec " + path.source.name(), "traceroute 10.201.2.2");
    EXPECT_EQ(r.status, 0) << r.err;
    const auto rows = lines(r.out);
    ASSERT_EQ(rows.size(), 2u) << r.out;
    const auto hop1 = cells(rows[0]), hop2 = cells(rows[1]);
    ASSERT_EQ(hop1.size(), 4u);
    ASSERT_EQ(hop2.size(), 4u);
    EXPECT_EQ(hop1[0], "1");
    EXPECT_TRUE(hop1[1].ends_with(" ms"));
    EXPECT_EQ(hop1[2], "10.201.1.2");  // time exceeded from the router
    EXPECT_EQ(hop1[3], "cvtl-router");
    EXPECT_EQ(hop2[0], "2");
    EXPECT_EQ(hop2[2], "10.201.2.2");
    EXPECT_EQ(hop2[3], "cvtl-destination");
    EXPECT_EQ(r.err,
              "Looking up host ...\nTracing route to 10.201.2.2 ...\n"
              "Trace complete: Destination reached after 2 hops\n");

    // With ICMP echo dropped at the destination only the router answers.
    ASSERT_TRUE(path.destination.sysctl("net.ipv4.icmp_echo_ignore_all=1"));
    const Result dropped =
        cli.run("ip netns exec " + path.source.name(), "traceroute 10.201.2.2 --max-hops 3 --wait-ms 300");
    EXPECT_EQ(dropped.status, 0);
    const auto droppedRows = lines(dropped.out);
    ASSERT_EQ(droppedRows.size(), 3u) << dropped.out;
    EXPECT_EQ(cells(droppedRows[0])[2], "10.201.1.2");
    EXPECT_EQ(droppedRows[1], "2\t*\t* no response *\t - - - ");
    EXPECT_EQ(droppedRows[2], "3\t*\t* no response *\t - - - ");
    EXPECT_EQ(lines(dropped.err).back(), "Trace complete: Destination not reached.");
}

TEST(ToolsCli, UnprivilegedToolsUseDatagramSocketsOrSayWhy) {
    if (!isRoot()) GTEST_SKIP() << "needs root to make network namespaces and drop privileges";
    RoutedPath path("u");
    ASSERT_TRUE(path.ok()) << path.failedStep;
    CliRunner cli;
    ASSERT_TRUE(cli.withoutCapabilities());
    const std::string asNobody =
        "ip netns exec " + path.source.name() + " setpriv --reuid=65534 --regid=65534 --clear-groups";

    ASSERT_TRUE(path.source.sysctl("net.ipv4.ping_group_range='1 0'"));
    const Result refused = cli.run(asNobody, "ping 127.0.0.1 -n 1 --wait-ms 300");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "1\t - - - \t - - - \tError: No response from host\n");
    EXPECT_TRUE(has(refused.err, "refused the raw ICMP socket")) << refused.err;
    EXPECT_TRUE(has(refused.err, "net.ipv4.ping_group_range")) << refused.err;

    ASSERT_TRUE(path.source.sysctl("net.ipv4.ping_group_range='0 2147483647'"));
    const Result ping = cli.run(asNobody, "ping 10.201.2.2 -n 1");
    EXPECT_EQ(ping.status, 0) << ping.err;
    EXPECT_TRUE(ping.out.ends_with("\tHost is alive\n")) << ping.out;
    // The router's time-exceeded message comes through the datagram socket's error queue.
    const Result trace = cli.run(asNobody, "traceroute 10.201.2.2");
    EXPECT_EQ(trace.status, 0) << trace.err;
    const auto rows = lines(trace.out);
    ASSERT_EQ(rows.size(), 2u) << trace.out;
    EXPECT_EQ(cells(rows[0])[2], "10.201.1.2");
    EXPECT_TRUE(has(trace.err, "Trace complete: Destination reached after 2 hops"));
}

// A one-shot whois server on loopback that answers with LF line ends in two pieces.
class WhoisServer {
public:
    WhoisServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) || ::listen(listener_, 1) ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len))
            return;
        port = ntohs(a.sin_port);
        thread_ = std::thread([this] {
            const int c = ::accept(listener_, nullptr, nullptr);
            // One connection only: later ones are refused.
            ::close(listener_);
            listener_ = -1;
            if (c < 0) return;
            char buf[256];
            while (query_.find('\n') == std::string::npos) {
                const ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                query_.append(buf, static_cast<std::size_t>(n));
            }
            const std::string a1 = "% test registry\n\ndomain:  EXAMPLE.ORG\n", a2 = "status:  active";
            ::send(c, a1.data(), a1.size(), MSG_NOSIGNAL);
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            ::send(c, a2.data(), a2.size(), MSG_NOSIGNAL);
            ::close(c);
        });
    }
    ~WhoisServer() {
        if (thread_.joinable()) thread_.join();
        if (listener_ >= 0) ::close(listener_);
    }
    std::string query() {
        if (thread_.joinable()) thread_.join();
        return query_;
    }
    std::uint16_t port = 0;

private:
    std::string query_;
    int listener_ = -1;
    std::thread thread_;
};

TEST(ToolsCli, WhoisAgainstALoopbackServer) {
    WhoisServer server;
    ASSERT_NE(server.port, 0);
    CliRunner cli;
    const Result r = cli.run("", "whois example.org --server 127.0.0.1:" + std::to_string(server.port));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(server.query(), "example.org\r\n");
    EXPECT_EQ(r.out, "% test registry\r\n\r\ndomain:  EXAMPLE.ORG\r\nstatus:  active");
    EXPECT_EQ(r.err,
              "Looking up host...\nConnecting...\nConnected.\nConnected. Waiting for reply...\n"
              "Connection closed.\n");

    server.query();  // the server has ended and closed its port
    const Result refused = cli.run("", "whois example.org --server 127.0.0.1:" + std::to_string(server.port));
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(lines(refused.err).back(), "Connection refused.");

    // The server's own name cannot be looked up: said so, naming the server.
    const Result nameless = cli.run("", "whois example.org --server no-such-whois.invalid");
    EXPECT_EQ(nameless.status, 1);
    EXPECT_EQ(nameless.out, "");
    EXPECT_TRUE(lines(nameless.err).back().starts_with("The whois server no-such-whois.invalid could not be looked up: "))
        << nameless.err;
}

TEST(ToolsCli, LookupLocalhostAndAMissingName) {
    CliRunner cli;
    const Result r = cli.run("", "lookup localhost");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out.starts_with("Official name:\tlocalhost\n")) << r.out;
    EXPECT_TRUE(has(r.out, "Host addresses:\t127.0.0.1\n")) << r.out;

    const Result missing = cli.run("", "lookup no-such-host.invalid");
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.out, "");
    if (has(missing.err, "Not found. Try again later.")) GTEST_SKIP() << "no name server reachable to deny the name";
    EXPECT_TRUE(has(missing.err, "Host not found.")) << missing.err;
}

}  // namespace

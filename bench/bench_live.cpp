// Live capture on loopback against tcpdump, on the same traffic in the same run.
//
// For each datagram size (64 and 1000 bytes of UDP payload) a bounded sender floods 127.0.0.1 for
// five seconds while `corvane-cli capture -i lo --filter` (stdout to /dev/null) and
// `tcpdump -i lo -w /dev/null` both capture; then both are stopped with SIGINT and their own
// end-of-capture figures are compared: frames captured and frames the kernel dropped.
//
// The capture runs twice per size: with the default rules, whose alert rules list every UDP frame
// and so end the capture at the row cap within a fraction of a second, and with rules that only
// count UDP frames, which keeps the whole reception path (arrival, matching, counting) busy for
// the full five seconds.
//
// Needs root (or the capture capabilities) and tcpdump. Usage: bench_live [SECONDS [SENDERS]]
// (SENDERS threads flood at once; 1 by default).
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "udp_flood.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Child {
    pid_t pid = -1;
    std::string err;
};

Child spawn(const std::vector<std::string>& args, const std::string& errPath) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    Child c;
    c.err = errPath;
    if (posix_spawnp(&c.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) c.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return c;
}

bool waitForText(const Child& c, const char* text) {
    for (int i = 0; i < 500; ++i) {
        if (readFile(c.err).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

void stop(Child& c) {
    if (c.pid <= 0) return;
    ::kill(c.pid, SIGINT);
    ::waitpid(c.pid, nullptr, 0);
    c.pid = -1;
}

// The number in front of (or after) a marker in a child's end-of-capture text.
unsigned long long numberBefore(const std::string& text, const char* marker) {
    const std::size_t at = text.find(marker);
    if (at == std::string::npos) return 0;
    std::size_t start = at;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(text[start - 1]))) --start;
    return std::strtoull(text.c_str() + start, nullptr, 10);
}

// Sends payload-sized datagrams to port as fast as it can for the given time; returns the count.
unsigned long long flood(std::size_t payload, int port, std::chrono::seconds duration) {
    corvane::bench::LoopbackFlood out(static_cast<std::uint16_t>(port), payload);
    unsigned long long sent = 0;
    const auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end) sent += out.sendBatch();
    return sent;
}

std::string siblingPath(const char* name) {
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return name;
    std::string path(self, static_cast<std::size_t>(n));
    return path.substr(0, path.rfind('/') + 1) + name;
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 5;
    const int senders = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    if (::geteuid() != 0) std::fprintf(stderr, "bench_live: not root; the captures may fail to open lo\n");
    char dirPattern[] = "/tmp/cvcap-bench-XXXXXX";
    const std::string dir = ::mkdtemp(dirPattern);
    ::setenv("CORVANE_HOME", dir.c_str(), 1);  // no rules or settings of the user's
    const std::string countRules = dir + "/count.rules";
    std::ofstream(countRules) << "counter udp any any -> any any (counter_id:2; msg:\"udp traffic\";)\n";
    const std::string cli = siblingPath("corvane-cli");

    // A receiver that never reads: datagrams are dropped at its full buffer, and no ICMP
    // unreachable replies add traffic of their own.
    const int sink = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in at = corvane::bench::loopbackAddress(0);
    ::bind(sink, reinterpret_cast<sockaddr*>(&at), sizeof at);
    socklen_t len = sizeof at;
    ::getsockname(sink, reinterpret_cast<sockaddr*>(&at), &len);
    const int port = ntohs(at.sin_port);

    std::printf("%-8s %-14s %10s | %12s %10s | %12s %10s | %7s  %s\n", "payload", "rules", "sent", "corvane", "dropped",
                "tcpdump", "dropped", "ratio", "corvane end");
    for (std::size_t payload : {std::size_t{64}, std::size_t{1000}}) {
        for (const char* rules : {"default", "count-only"}) {
            std::vector<std::string> args = {cli, "capture", "-i", "lo", "--filter"};
            if (std::string(rules) == "count-only") {
                args.push_back("--rules");
                args.push_back(countRules);
            }
            Child ours = spawn(args, dir + "/corvane.err");
            Child theirs = spawn({"tcpdump", "-i", "lo", "-w", "/dev/null"}, dir + "/tcpdump.err");
            if (!waitForText(ours, "Listening...") || !waitForText(theirs, "listening on")) {
                std::fprintf(stderr, "bench_live: a capture did not start\n%s\n%s\n", readFile(ours.err).c_str(),
                             readFile(theirs.err).c_str());
                stop(ours);
                stop(theirs);
                return 1;
            }
            std::atomic<unsigned long long> sent{0};
            std::vector<std::thread> threads;
            for (int i = 0; i < senders; ++i)
                threads.emplace_back([&] { sent += flood(payload, port, std::chrono::seconds(seconds)); });
            for (auto& th : threads) th.join();
            std::this_thread::sleep_for(500ms);
            stop(ours);
            stop(theirs);
            const std::string o = readFile(ours.err), t = readFile(theirs.err);
            const unsigned long long oc = numberBefore(o, " frames captured"), od = numberBefore(o, " dropped,");
            const unsigned long long tc = numberBefore(t, " packets captured"),
                                     td = numberBefore(t, " packets dropped by kernel");
            const bool capped = o.find("Stopped: Max. count reached") != std::string::npos;
            std::printf("%-8zu %-14s %10llu | %12llu %10llu | %12llu %10llu | %7.3f  %s\n", payload, rules, sent.load(), oc, od,
                        tc, td, tc ? static_cast<double>(oc) / static_cast<double>(tc) : 0.0,
                        capped ? "row cap reached" : "stopped by signal");
            std::fflush(stdout);
        }
    }
    ::close(sink);
    std::system(("rm -rf " + dir).c_str());
    return 0;
}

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
//
// `bench_live veth [SECONDS [SENDERS [ROUNDS]]]` (as root) compares the captures to file instead:
// a veth pair whose far end lies in a network namespace of its own, 64-byte UDP frames sent from
// the namespace at a fixed 500,000 frames/s in all for SECONDS (5 by default) by SENDERS threads
// (4), captured on the near end by `corvane-cli capture -w FILE.pcap` and by
// `tcpdump -B KIB -s SNAP -w FILE.pcap` (the kernel buffer and snapshot length our engine asks
// for), one after the other, ROUNDS times each (2 by default). For each run: the CPU time of the
// capture process (from wait4), the kernel's drops and the frames the sender managed; at the end
// the ratio of the tools' median CPU times.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sched.h>
#include <sys/resource.h>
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

#include "platform/capture_engine.h"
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

// --- captures to file on a veth pair --------------------------------------------------------

bool run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// A veth pair: the near end here with 10.213.0.1/24, the far end in namespace ns with 10.213.0.2.
struct VethPair {
    std::string ns = "cvbench" + std::to_string(::getpid());
    std::string near = "cvb" + std::to_string(::getpid() % 100000) + "a";
    std::string far = "cvb" + std::to_string(::getpid() % 100000) + "b";
    bool ok = false;
    VethPair() {
        ok = run("ip netns add " + ns) && run("ip link add " + near + " type veth peer name " + far) &&
             run("ip link set " + far + " netns " + ns) && run("ip addr add 10.213.0.1/24 dev " + near) &&
             run("ip link set " + near + " up") &&
             run("ip netns exec " + ns + " ip addr add 10.213.0.2/24 dev " + far) &&
             run("ip netns exec " + ns + " ip link set " + far + " up") &&
             run("ip netns exec " + ns + " ip link set lo up");
    }
    ~VethPair() {
        run("ip link del " + near);
        run("ip netns del " + ns);
    }
};

// 64-byte frames (22 bytes of UDP payload) from inside the namespace to 10.213.0.1:port at a fixed
// rate for the given time; returns the frames the kernel took.
unsigned long long pacedSend(const std::string& ns, int port, double perSecond, std::chrono::seconds duration) {
    const int self = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    const int target = ::open(("/run/netns/" + ns).c_str(), O_RDONLY | O_CLOEXEC);
    const bool inside = self >= 0 && target >= 0 && ::setns(target, CLONE_NEWNET) == 0;
    if (target >= 0) ::close(target);
    unsigned long long sent = 0;
    if (inside) {
        const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<std::uint16_t>(port));
        ::inet_pton(AF_INET, "10.213.0.1", &to.sin_addr);
        ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        constexpr int kBatch = 64;
        char payload[22] = "corvane veth bench";
        iovec iov[kBatch];
        mmsghdr msgs[kBatch] = {};
        for (int i = 0; i < kBatch; ++i) {
            iov[i] = {payload, sizeof payload};
            msgs[i].msg_hdr.msg_iov = &iov[i];
            msgs[i].msg_hdr.msg_iovlen = 1;
        }
        const auto start = std::chrono::steady_clock::now();
        const auto end = start + duration;
        unsigned long long due = 0;  // frames the schedule has asked for so far
        for (auto now = start; now < end; now = std::chrono::steady_clock::now()) {
            const auto at = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                        std::chrono::duration<double>(static_cast<double>(due) / perSecond));
            if (now < at) {
                std::this_thread::sleep_until(at);
                continue;
            }
            const int n = ::sendmmsg(fd, msgs, kBatch, 0);
            if (n > 0) sent += static_cast<unsigned long long>(n);
            due += kBatch;
        }
        ::close(fd);
        ::setns(self, CLONE_NEWNET);
    }
    if (self >= 0) ::close(self);
    return sent;
}

struct FileRun {
    double cpuSeconds = 0;
    unsigned long long received = 0, dropped = 0, sent = 0;
    bool ok = false;
};

FileRun captureToFile(const std::vector<std::string>& args, const std::string& errPath, const char* ready,
                      const VethPair& veth, int port, int seconds, int senders) {
    FileRun r;
    Child c = spawn(args, errPath);
    if (c.pid <= 0 || !waitForText(c, ready)) {
        if (c.pid > 0) ::kill(c.pid, SIGKILL);
        if (c.pid > 0) ::waitpid(c.pid, nullptr, 0);
        return r;
    }
    std::atomic<unsigned long long> sent{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < senders; ++i)
        threads.emplace_back([&] { sent += pacedSend(veth.ns, port, 500000.0 / senders, std::chrono::seconds(seconds)); });
    for (auto& t : threads) t.join();
    r.sent = sent.load();
    std::this_thread::sleep_for(300ms);
    ::kill(c.pid, SIGINT);
    int status = 0;
    rusage usage{};
    ::wait4(c.pid, &status, 0, &usage);
    r.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    r.ok = true;
    return r;
}

int vethMain(int seconds, int senders, int rounds) {
    if (::geteuid() != 0) {
        std::printf("bench_live veth: skipped (needs root for the veth pair and the namespace)\n");
        return 0;
    }
    VethPair veth;
    if (!veth.ok) {
        std::printf("bench_live veth: skipped (the veth pair or the namespace could not be made)\n");
        return 0;
    }
    char dirPattern[] = "/tmp/cvveth-bench-XXXXXX";
    const std::string dir = ::mkdtemp(dirPattern);
    ::setenv("CORVANE_HOME", dir.c_str(), 1);
    const std::string cli = siblingPath("corvane-cli");
    // A receiver that never reads, so the frames meet no ICMP replies.
    const int sink = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    ::inet_pton(AF_INET, "10.213.0.1", &at.sin_addr);
    ::bind(sink, reinterpret_cast<sockaddr*>(&at), sizeof at);
    socklen_t len = sizeof at;
    ::getsockname(sink, reinterpret_cast<sockaddr*>(&at), &len);
    const int port = ntohs(at.sin_port);
    // The first frames also make the far end learn the near end's address.
    pacedSend(veth.ns, port, 1000.0, std::chrono::seconds(1));

    std::printf("%-8s %4s %9s %12s %10s %12s\n", "capture", "run", "cpu_s", "received", "dropped", "sent");
    std::vector<double> cpu[2];
    for (int round = 0; round < rounds; ++round) {
        for (int tool = 0; tool < 2; ++tool) {
            FileRun r;
            if (tool == 0) {
                r = captureToFile({cli, "capture", "-i", veth.near, "-w", dir + "/corvane.pcap"}, dir + "/corvane.err",
                                  "Listening...", veth, port, seconds, senders);
                const std::string e = readFile(dir + "/corvane.err");
                r.received = numberBefore(e, " received,");
                r.dropped = numberBefore(e, " dropped,");
            } else {
                r = captureToFile({"tcpdump", "-i", veth.near, "-B", std::to_string(corvane::kCaptureKernelBufferBytes / 1024),
                                   "-s", std::to_string(corvane::kCaptureSnapLength), "-w", dir + "/tcpdump.pcap"},
                                  dir + "/tcpdump.err",
                                  "listening on", veth, port, seconds, senders);
                const std::string e = readFile(dir + "/tcpdump.err");
                r.received = numberBefore(e, " packets received by filter");
                r.dropped = numberBefore(e, " packets dropped by kernel");
            }
            if (!r.ok) {
                std::printf("bench_live veth: the %s capture did not start\n", tool == 0 ? "corvane" : "tcpdump");
                continue;
            }
            cpu[tool].push_back(r.cpuSeconds);
            std::printf("%-8s %4d %9.3f %12llu %10llu %12llu\n", tool == 0 ? "corvane" : "tcpdump", round + 1,
                        r.cpuSeconds, r.received, r.dropped, r.sent);
            std::fflush(stdout);
        }
    }
    // On a machine shared with other work the median of each tool's runs is steadier than the mean.
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        const std::size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    };
    if (!cpu[0].empty() && !cpu[1].empty() && median(cpu[1]) > 0)
        std::printf("CPU ratio corvane / tcpdump (medians): %.2f\n", median(cpu[0]) / median(cpu[1]));
    ::close(sink);
    std::system(("rm -rf " + dir).c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "veth")
        return vethMain(argc > 2 ? std::max(1, std::atoi(argv[2])) : 5, argc > 3 ? std::max(1, std::atoi(argv[3])) : 4,
                        argc > 4 ? std::max(1, std::atoi(argv[4])) : 2);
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

// A remote capture's download over loopback: 65000 frames held by the server, from the client's
// STOP to the last record listed on the client (size line, RETR, the upload in pieces, the split
// and the dispatch into the packet list). Both ends run on the real QtNetwork transport in one
// thread, as the server and the client each run on their own event loop.
//
// BM_DownloadAgainstRawTcp: about 200 MB (2.5 M frames of 60 bytes) from a server in a process of
// its own (this program started again with --held-server), against the same bytes copied over a
// plain TCP connection on loopback from a process of its own (--raw-server): the download's time
// from the size line to the last record listed, from Stop to finished, the raw copy's time, and the
// client's peak memory per frame beyond the frame's bytes. The list's blocks come from the CLI's
// allocator (populated mappings); CORVANE_BENCH_HUGE_PAGES=1 gives them the desktop program's
// (huge pages where the kernel has them).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/huge_page_blocks.h"
#include "platform/populated_blocks.h"
#include "remote/remote_protocol.h"
#include "remote/upload_receiver.h"
#include "udp_flood.h"

extern char** environ;

#include "app_state.h"
#include "net/remote_transport.h"

#include <QTimer>
#include "traffic/mixed_traffic.h"

namespace {

using namespace corvane;
using namespace corvane::net;

constexpr std::size_t kFrames = 65000;

class HeldSource : public RemoteCaptureSource {
public:
    bool start() override {
        running_ = true;
        return true;
    }
    bool running() const override { return running_; }
    void end() {
        running_ = false;
        if (ended) ended();
    }

private:
    bool running_ = false;
};

class QuietServer : public QtServerTransport {
public:
    using QtServerTransport::QtServerTransport;
    void debug(std::string_view) override {}
};

class Client : public QtClientTransport {
public:
    using QtClientTransport::QtClientTransport;
    void status(std::string_view) override {}
    void serverLine(char kind, std::string_view text) override {
        if (kind == '+' && text == "Corvane Server Ready") client().captureButton("bench", "bench pw");
        if (text == "Capture Activated") activated = true;
    }
    void ended(ClientEnd how, std::size_t n) override {
        done = true;
        ok = how == ClientEnd::Downloaded;
        records = n;
    }
    bool activated = false, done = false, ok = false;
    std::size_t records = 0;
};

std::vector<std::vector<std::uint8_t>> frames(int size) {
    std::vector<std::vector<std::uint8_t>> out(kFrames);
    MixedTraffic traffic(7);
    for (auto& f : out) {
        traffic.next(f);
        if (size > 0) f.resize(static_cast<std::size_t>(size), 0x5a);
    }
    return out;
}

template <class F>
void spin(F done, int atMostMs = -1) {
    const auto start = std::chrono::steady_clock::now();
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        if (atMostMs >= 0 && std::chrono::steady_clock::now() - start > std::chrono::milliseconds(atMostMs)) return;
    }
}

// Argument: the frame size, or 0 for mixed traffic.
void BM_RemoteDownload65000(benchmark::State& st) {
    static int argc = 1;
    static char name[] = "bench_remote";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);

    const auto held = frames(static_cast<int>(st.range(0)));
    std::size_t streamBytes = 0;
    for (const auto& f : held) streamBytes += 20 + f.size();

    AppState serverState;
    HeldSource source;
    QuietServer server(serverState, source);
    server.server().settings = {"bench", "bench pw", "3600"};
    if (!server.listen(0)) {
        st.SkipWithError("cannot listen on loopback");
        return;
    }
    std::size_t listed = 0;
    for (auto _ : st) {
        st.PauseTiming();
        auto clientState = std::make_unique<AppState>();
        Client client(*clientState);
        client.client().connect("127.0.0.1", server.port());
        spin([&] { return client.activated; });
        for (const auto& f : held) {
            serverState.capture.chain.append({2026, 12, 4, 31, 7, 0, 0, 0}, f);
            serverState.capture.byteTotal += static_cast<std::int32_t>(f.size());
        }
        st.ResumeTiming();

        client.client().captureButton("bench", "bench pw");  // STOP
        spin([&] { return serverState.capture.stopFlag.load() != 0; });
        source.end();
        spin([&] { return client.done; });

        st.PauseTiming();
        if (!client.ok || client.records != kFrames) st.SkipWithError("the download did not complete");
        // The server keeps a logged-in session until it has seen the client go; the next client
        // would be answered busy before that.
        spin([&] { return !server.server().current(); });
        listed = clientState->packets.size();
        clientState.reset();
        st.ResumeTiming();
    }
    st.counters["rows_listed"] = static_cast<double>(listed);
    st.counters["stream_MB"] = static_cast<double>(streamBytes) / 1e6;
    st.SetBytesProcessed(static_cast<std::int64_t>(st.iterations() * streamBytes));
    st.SetItemsProcessed(static_cast<std::int64_t>(st.iterations() * kFrames));
    server.shutDown();
}
BENCHMARK(BM_RemoteDownload65000)
    ->Arg(0)
    ->Arg(60)
    ->Arg(1514)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

// --- the download of 200 MB against a raw TCP copy of the same bytes ---------------------------

constexpr std::size_t kLargeFrames = 2'500'000;
constexpr std::size_t kLargeFrameSize = 60;
constexpr PacketTime kHeldTime{2026, 12, 4, 31, 7, 0, 0, 0};

std::vector<std::uint8_t> largeFrame(std::size_t i) {
    std::vector<std::uint8_t> f(kLargeFrameSize, 0x5a);
    MixedTraffic traffic(static_cast<std::uint32_t>(i % 64));
    std::vector<std::uint8_t> head;
    traffic.next(head);
    std::copy_n(head.begin(), std::min(head.size(), f.size()), f.begin());
    return f;
}

// The server's capture: on activation the chain is filled with the frames, as a capture would.
class FillingSource : public HeldSource {
public:
    explicit FillingSource(AppState& state) : state_(state) {}
    bool start() override {
        std::vector<std::vector<std::uint8_t>> kinds;
        for (std::size_t i = 0; i < 64; ++i) kinds.push_back(largeFrame(i));
        for (std::size_t i = 0; i < kLargeFrames; ++i) {
            state_.capture.chain.append(kHeldTime, kinds[i % 64]);
            state_.capture.byteTotal += static_cast<std::int64_t>(kLargeFrameSize);
        }
        return HeldSource::start();
    }

private:
    AppState& state_;
};

void printPort(std::uint16_t port) {
    std::printf("%u\n", port);
    std::fflush(stdout);
}

int heldServer() {
    int argc = 1;
    char name[] = "bench_remote";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    AppState state;
    FillingSource source(state);
    QuietServer server(state, source);
    server.server().settings = {"bench", "bench pw", "3600"};
    if (!server.listen(0)) return 1;
    printPort(server.port());
    bool served = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (source.running() && state.capture.stopFlag.load()) source.end();
        if (server.server().current()) served = true;
        if (served && !server.server().current()) QCoreApplication::quit();
    });
    watch.start(1);
    app.exec();
    server.shutDown();
    return 0;
}

int rawServer() {
    std::vector<std::uint8_t> stream;
    stream.reserve(kLargeFrames * (kUploadHeaderSize + kLargeFrameSize));
    for (std::size_t i = 0; i < kLargeFrames; ++i) appendUploadRecord(stream, kHeldTime, largeFrame(i % 64));
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at = bench::loopbackAddress(0);
    ::bind(listener, reinterpret_cast<sockaddr*>(&at), sizeof at);
    ::listen(listener, 1);
    socklen_t len = sizeof at;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&at), &len);
    printPort(ntohs(at.sin_port));
    const int fd = ::accept(listener, nullptr, nullptr);
    for (std::size_t sent = 0; fd >= 0 && sent < stream.size();) {
        const ssize_t n = ::write(fd, stream.data() + sent, std::min<std::size_t>(stream.size() - sent, 1u << 20));
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
    }
    ::close(fd);
    ::close(listener);
    return 0;
}

// This program started again in a server role; its first line on stdout is the port.
struct ServerChild {
    pid_t pid = -1;
    std::uint16_t port = 0;
    explicit ServerChild(const char* role) {
        int out[2];
        if (::pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        char self[] = "/proc/self/exe";
        char roleArg[32];
        std::snprintf(roleArg, sizeof roleArg, "%s", role);
        char* argv[] = {self, roleArg, nullptr};
        if (posix_spawn(&pid, self, &actions, nullptr, argv, environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        char line[16] = {};
        std::size_t got = 0;
        while (got < sizeof line - 1 && ::read(out[0], line + got, 1) == 1 && line[got] != '\n') ++got;
        ::close(out[0]);
        port = static_cast<std::uint16_t>(std::atoi(line));
    }
    ~ServerChild() {
        if (pid > 0) ::waitpid(pid, nullptr, 0);
    }
};

// The process's resident and peak resident bytes (the peak can be reset).
long long procStatusBytes(const char* key) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(key, 0) == 0) return std::atoll(line.c_str() + std::strlen(key)) * 1024;
    }
    return 0;
}
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

double secondsSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

class TimedClient : public Client {
public:
    using Client::Client;
    void status(std::string_view text) override {
        if (text.starts_with("Downloading ")) {
            sizeLineAt = std::chrono::steady_clock::now();
            cpuAtSizeLine = cpuSeconds();
        }
    }
    // CPU time of this process (the client's thread; the rest of it idles meanwhile).
    static double cpuSeconds() {
        rusage u{};
        ::getrusage(RUSAGE_SELF, &u);
        return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
               static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    }
    std::chrono::steady_clock::time_point sizeLineAt;
    double cpuAtSizeLine = 0;
};

void BM_DownloadAgainstRawTcp(benchmark::State& st) {
    static int argc = 1;
    static char name[] = "bench_remote";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    const double streamBytes = static_cast<double>(kLargeFrames * (kUploadHeaderSize + kLargeFrameSize));
    double raw = 0, rawKept = 0, download = 0, clientCpu = 0, stopToEnd = 0, perFrame = 0, listPerFrame = 0;
    for (auto _ : st) {
        st.PauseTiming();
        {
            ServerChild server("--raw-server");
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            const sockaddr_in to = bench::loopbackAddress(server.port);
            const auto t0 = std::chrono::steady_clock::now();
            ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to);
            std::vector<char> buffer(1u << 20);
            std::size_t got = 0;
            for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;) got += static_cast<std::size_t>(n);
            raw += secondsSince(t0);
            ::close(fd);
            if (static_cast<double>(got) != streamBytes) st.SkipWithError("the raw copy came short");
        }
        {
            // The same copy kept: read into fresh blocks as the list's, all held until the end. What
            // keeping 200 MB costs beyond reading it (new pages, memory written once).
            ServerChild server("--raw-server");
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            const sockaddr_in to = bench::loopbackAddress(server.port);
            const auto t0 = std::chrono::steady_clock::now();
            ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to);
            PacketList keep;
            std::span<std::uint8_t> room;
            std::size_t got = 0;
            for (ssize_t n = 1; n > 0; got += static_cast<std::size_t>(std::max<ssize_t>(n, 0))) {
                if (room.size() < UploadReceiver::kLeastRoom) room = keep.holdBlock(PacketList::kBlockSize);
                n = ::read(fd, room.data(), room.size());
                if (n > 0) room = room.subspan(static_cast<std::size_t>(n));
            }
            rawKept += secondsSince(t0);
            ::close(fd);
            if (static_cast<double>(got) != streamBytes) st.SkipWithError("the kept raw copy came short");
        }
        {
            ServerChild server("--held-server");
            auto clientState = std::make_unique<AppState>();
            const long long before = procStatusBytes("VmRSS:");
            resetPeak();
            TimedClient client(*clientState);
            client.client().connect("127.0.0.1", server.port);
            spin([&] { return client.activated || client.done; });
            const auto stopAt = std::chrono::steady_clock::now();
            client.client().captureButton("bench", "bench pw");  // STOP
            // Waits as an event loop does, so the client's CPU time is its own work.
            QTimer wake;
            wake.start(10);
            while (!client.done) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
            stopToEnd += secondsSince(stopAt);
            download += std::chrono::duration<double>(std::chrono::steady_clock::now() - client.sizeLineAt).count();
            clientCpu += TimedClient::cpuSeconds() - client.cpuAtSizeLine;
            const long long peak = procStatusBytes("VmHWM:");
            if (!client.ok || client.records != kLargeFrames) st.SkipWithError("the download did not complete");
            perFrame += (static_cast<double>(peak - before) - kLargeFrames * kLargeFrameSize) / kLargeFrames;
            listPerFrame += static_cast<double>(clientState->packets.bytesReserved()) / kLargeFrames - kLargeFrameSize;
            spin([&] { return false; }, 50);
        }
        st.ResumeTiming();
    }
    const double n = static_cast<double>(st.iterations());
    st.counters["raw_tcp_s"] = raw / n;
    st.counters["download_s"] = download / n;
    st.counters["ratio"] = download / raw;
    st.counters["raw_tcp_kept_s"] = rawKept / n;
    st.counters["ratio_to_kept"] = download / rawKept;
    // The client's CPU time over the same span: the rest of the download's time is the server's
    // sending and the wire.
    st.counters["client_cpu_s"] = clientCpu / n;
    st.counters["stop_to_finished_s"] = stopToEnd / n;
    st.counters["client_peak_B_per_frame"] = perFrame / n;
    st.counters["list_B_per_frame"] = listPerFrame / n;
    st.counters["stream_MB"] = streamBytes / 1e6;
}
// One iteration: memory freed by an earlier one stays with the allocator and would hide the next.
BENCHMARK(BM_DownloadAgainstRawTcp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The same 200 MB download through `corvane-cli remote` (rows to /dev/null), whose peak resident
// memory is the child's high-water mark: the client as a user runs it, printing included, less
// what a run that downloads nothing takes (the program, its libraries, Qt).
void BM_CliRemoteDownloadMemory(benchmark::State& st) {
    char self[4096];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    const std::string exe(self, n > 0 ? static_cast<std::size_t>(n) : 0);
    const std::string cli = exe.substr(0, exe.rfind('/') + 1) + "corvane-cli";
    char dirPattern[] = "/tmp/cvremote-bench-XXXXXX";
    const std::string dir = ::mkdtemp(dirPattern);
    std::ofstream(dir + "/pw") << "bench pw";
    ::setenv("CORVANE_HOME", dir.c_str(), 1);
    double peakMb = 0, perFrame = 0;
    bool ok = true;
    // The peak resident memory in KiB of corvane-cli remote against port, and whether it succeeded.
    const auto runCli = [&](const std::string& port, long& peakKib) {
        const std::string pw = dir + "/pw";
        const char* argv[] = {cli.c_str(), "remote", "127.0.0.1", "--port", port.c_str(), "--user", "bench",
                              "--password-file", pw.c_str(), "--seconds", "1", nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        if (posix_spawn(&pid, cli.c_str(), &actions, nullptr, const_cast<char**>(argv), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The child's own high-water mark, read while it runs: wait4's figure would also count the
        // memory of this process, whose image the spawned child starts from.
        int status = 1;
        peakKib = 0;
        while (pid > 0) {
            std::ifstream in("/proc/" + std::to_string(pid) + "/status");
            for (std::string line; std::getline(in, line);)
                if (line.starts_with("VmHWM:")) peakKib = std::max(peakKib, std::atol(line.c_str() + 6));
            if (::waitpid(pid, &status, WNOHANG) == pid) break;
            ::usleep(2000);
        }
        return pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    double startMb = 0;
    for (auto _ : st) {
        // What the program takes before any download: a run whose connection is refused.
        long startKib = 0;
        runCli("9", startKib);
        startMb = static_cast<double>(startKib) / 1024.0;
        ServerChild server("--held-server");
        long peakKib = 0;
        ok = runCli(std::to_string(server.port), peakKib) && ok;
        peakMb = static_cast<double>(peakKib) / 1024.0;
        perFrame = static_cast<double>(peakKib - startKib) * 1024.0 / kLargeFrames - kLargeFrameSize;
    }
    if (!ok) st.SkipWithError("corvane-cli remote did not complete the download");
    st.counters["cli_peak_MiB"] = peakMb;
    st.counters["cli_start_MiB"] = startMb;
    // Beyond the frames' bytes and what the program takes before it downloads anything.
    st.counters["cli_peak_B_per_frame_beyond_bytes"] = perFrame;
    std::system(("rm -rf " + dir).c_str());
}
BENCHMARK(BM_CliRemoteDownloadMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--held-server") == 0) return heldServer();
    if (argc == 2 && std::strcmp(argv[1], "--raw-server") == 0) return rawServer();
    // The list's blocks as both front ends get them.
    PacketList::setBlockAllocator(std::getenv("CORVANE_BENCH_HUGE_PAGES") ? hugePageBlockAllocator() : populatedBlockAllocator());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

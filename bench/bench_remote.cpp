// A remote capture's download over loopback: 65000 frames held by the server, from the client's
// STOP to the last record listed on the client (size line, RETR, the upload in pieces, the split
// and the dispatch into the packet list). Both ends run on the real QtNetwork transport in one
// thread, as the server and the client each run on their own event loop.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app_state.h"
#include "net/remote_transport.h"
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
void spin(F done) {
    while (!done()) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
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

}  // namespace

BENCHMARK_MAIN();

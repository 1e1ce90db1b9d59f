#include <signal.h>

#include <atomic>
#include <cstdio>

#include "app_state.h"
#include "cli/args.h"
#include "cli/cli_setup.h"
#include "cli/commands.h"
#include "cli/remote_options.h"
#include "net/remote_transport.h"
#include "platform/adapters.h"
#include "platform/capture_engine.h"

// Qt after the core headers: its "slots" keyword macro would otherwise rewrite a core field name.
#include <QCoreApplication>
#include <QTimer>

namespace corvane::cli {

using net::QtClientTransport;
using net::QtServerTransport;
using net::RemoteCaptureSource;

namespace {

constexpr const char* kUsage = "serve [-i ADAPTER] [--user U] [--password-file F] [--timeout S] [--port P]";

std::atomic<int> gQuit{0};
extern "C" void onServeQuitSignal(int) { gQuit.store(1); }

// The adapter's live capture, started for each activation.
class EngineSource : public RemoteCaptureSource {
public:
    EngineSource(AppState& state, std::string adapter) : engine_(state), adapter_(std::move(adapter)) {
        engine_.onEnded = [this] {
            const CaptureStats s = engine_.stats();
            total_.received += s.received;
            total_.dropped += s.dropped;
            total_.ifDropped += s.ifDropped;
            ++captures_;
            if (ended) ended();
        };
    }
    bool start() override { return engine_.startReading(adapter_); }
    bool running() const override { return engine_.running(); }
    std::string endFigures() const override { return kernelFiguresText(engine_.stats()); }
    // The kernel's figures summed over every capture served (read once the capture has joined).
    CaptureStats total() const { return total_; }
    int captures() const { return captures_; }
    void join() { engine_.join(); }

private:
    CaptureEngine engine_;
    std::string adapter_;
    CaptureStats total_;
    int captures_ = 0;
};

// The Debug list: one line each on stdout, as it comes.
class ServeTransport : public QtServerTransport {
public:
    using QtServerTransport::QtServerTransport;
    void debug(std::string_view line) override {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
};

}  // namespace

int cmdServe(int argc, char** argv) {
    std::string error;
    auto args = parseArgs(argc, argv, 2, {{"-i", "--user", "--password-file", "--timeout", "--port"}, {}}, error);
    if (!args) return usageError(error, kUsage);
    if (!args->positional.empty()) return usageError("serve takes no positional arguments", kUsage);
    const auto port = remotePortOption(*args);
    if (!port) return usageError("--port needs a port number 1..65535", kUsage);
    if (auto t = args->value("--timeout"); t && !parseNumber(*t))
        return usageError("--timeout needs a whole number of seconds", kUsage);

    const SettingsStore settings = loadRemoteSettings();
    RemoteServerSettings login;
    login.user = args->value("--user").value_or(readText(settings, kKeyServerUser));
    login.timeout = args->value("--timeout").value_or(readText(settings, kKeyServerTimeout));
    const auto password = remotePassword(*args, settings, kKeyServerPassword, error);
    if (!password) return failure(error);
    // Without a password anyone who reaches the port could start a capture here.
    if (password->empty())
        return failure("serve needs a password: --password-file FILE, or the \"Server Password\" setting");
    login.password = *password;

    std::string adapter = args->value("-i").value_or("");
    if (adapter.empty()) adapter = defaultAdapter(error);
    if (adapter.empty()) return failure(error);

    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QCoreApplication app(qtArgc, qtArgv);
    AppState state;
    CliFrontEnd frontEnd;
    initState(state, frontEnd);

    EngineSource source(state, adapter);
    ServeTransport transport(state, source);
    transport.server().settings = login;
    if (!transport.listen(*port)) return failure("cannot listen on port " + std::to_string(*port));

    struct sigaction action {};
    action.sa_handler = onServeQuitSignal;
    sigemptyset(&action.sa_mask);
    struct sigaction oldInt {
    }, oldTerm{};
    sigaction(SIGINT, &action, &oldInt);
    sigaction(SIGTERM, &action, &oldTerm);
    QTimer quitWatch;
    QObject::connect(&quitWatch, &QTimer::timeout, &app, [] {
        if (gQuit.load()) QCoreApplication::quit();
    });
    quitWatch.start(100);
    app.exec();
    transport.shutDown();
    source.join();  // the capture thread is gone before the transport is
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGTERM, &oldTerm, nullptr);
    frontEnd.flush();
    std::fprintf(stderr, "%d captures served; %s\n", source.captures(), kernelFiguresText(source.total()).c_str());
    return 0;
}

}  // namespace corvane::cli

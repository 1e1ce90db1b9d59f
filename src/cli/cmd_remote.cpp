#include <signal.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "app_state.h"
#include "cli/args.h"
#include "cli/cli_setup.h"
#include "cli/commands.h"
#include "cli/remote_options.h"
#include "net/remote_transport.h"
#include "files/capture_format.h"
#include "platform/capture_file_io.h"

// Qt after the core headers: its "slots" keyword macro would otherwise rewrite a core field name.
#include <QCoreApplication>
#include <QTimer>

namespace corvane::cli {

using net::QtClientTransport;
using net::QtServerTransport;
using net::RemoteCaptureSource;

namespace {

constexpr const char* kUsage = "remote ADDRESS [--user U] [--password-file F] [--seconds S] [--port P] [-w OUT.crv]";

std::atomic<int> gStop{0};
extern "C" void onRemoteStopSignal(int) { gStop.store(1); }

// One session with a server: log in once the server has greeted, stop after --seconds (or
// at SIGINT/SIGTERM), and end when the session is over. With --seconds the whole session is
// bounded: the capture must be activated within that time, and the session must be over within
// twice that time plus kSessionGraceSeconds (for the stop, the size line and the download), or it
// is abandoned. Status texts go to stderr, one a line; of the download figures only the latest is
// printed before the next text.
class RemoteSession : public QtClientTransport {
public:
    static constexpr long long kSessionGraceSeconds = 30;

    RemoteSession(AppState& state, std::string user, std::string password, std::optional<long long> seconds)
        : QtClientTransport(state), user_(std::move(user)), password_(std::move(password)), seconds_(seconds) {}

    // Starts the session's clocks (with --seconds) and connects.
    void start(std::string_view address, std::uint16_t port) {
        if (seconds_) {
            const long long s = *seconds_;
            QTimer::singleShot(static_cast<int>(s * 1000), &context_, [this, s] {
                if (!activated_) abandon("Session ended: no capture activated within " + std::to_string(s) + " s.");
            });
            const long long whole = 2 * s + kSessionGraceSeconds;
            const auto wholeMs = std::min<long long>(whole * 1000, std::numeric_limits<int>::max());
            QTimer::singleShot(static_cast<int>(wholeMs), &context_, [this, whole] {
                abandon("Session ended: not over within " + std::to_string(whole) + " s.");
            });
        }
        client().connect(address, port);
    }

    void status(std::string_view text) override {
        if (text.ends_with(" bytes downloaded")) {
            pendingFigure_.assign(text);
            return;
        }
        flushFigure();
        std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    }
    void serverLine(char kind, std::string_view text) override {
        if (kind == '+' && !loginSent_) {
            // The greeting: the server is ready for the login.
            loginSent_ = true;
            QTimer::singleShot(0, &context_, [this] { client().captureButton(user_, password_); });
        } else if (kind == '-') {
            // Refused: a busy server closes by itself; a wrong login would wait for another try.
            refused_ = true;
            QTimer::singleShot(0, &context_, [this] {
                client().shutDown();
                finish(1);
            });
        } else if (text == "Capture Activated" && !activated_) {
            activated_ = true;
            if (seconds_) {
                QTimer::singleShot(static_cast<int>(*seconds_ * 1000), &context_, [this] {
                    if (client().stopShown()) client().captureButton(user_, password_);
                });
            }
        }
    }
    void ended(ClientEnd how, std::size_t) override {
        flushFigure();
        finish(refused_ || (how != ClientEnd::Downloaded && how != ClientEnd::NoPackets) ? 1 : 0);
    }
    // Stops the remote capture; with no capture to stop (before the activation, or a second
    // signal during the download) the session is abandoned.
    void stop() {
        if (client().stopShown()) {
            client().captureButton(user_, password_);
        } else {
            client().shutDown();
            finish(1);
        }
    }
    int result() const { return result_; }

private:
    void abandon(const std::string& why) {
        if (done_) return;
        client().shutDown();
        status(why);
        finish(1);
    }
    void flushFigure() {
        if (pendingFigure_.empty()) return;
        std::fprintf(stderr, "%s\n", pendingFigure_.c_str());
        pendingFigure_.clear();
    }
    void finish(int result) {
        if (done_) return;
        done_ = true;
        result_ = result;
        QCoreApplication::quit();
    }

    std::string user_, password_;
    std::optional<long long> seconds_;
    std::string pendingFigure_;
    bool loginSent_ = false;
    bool refused_ = false;
    bool activated_ = false;
    bool done_ = false;
    int result_ = 1;
};

// The rows on standard output, in their order, in pieces made by a thread a core: a download of
// millions of rows never needs their whole text at once, and the texts of its rows are made as
// they are printed. False on a write error.
bool printRows(const AppState& state) {
    constexpr std::size_t kPieceRows = 4096;
    const std::size_t rows = state.packets.size();
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    // Room for a piece's text made here, once: the threads only fill it.
    std::vector<std::string> pieces(workers);
    for (std::string& piece : pieces) piece.reserve(kPieceRows * 64);
    for (std::size_t first = 0; first < rows; first += kPieceRows * workers) {
        std::vector<std::thread> threads;
        for (unsigned w = 0; w < workers && first + w * kPieceRows < rows; ++w) {
            threads.emplace_back([&state, &pieces, w, from = first + w * kPieceRows, rows] {
                pieces[w].clear();
                for (std::size_t r = from; r < std::min(rows, from + kPieceRows); ++r) appendAlertRow(state, r, pieces[w]);
            });
        }
        for (std::thread& t : threads) t.join();
        for (std::size_t w = 0; w < threads.size(); ++w) {
            if (std::fwrite(pieces[w].data(), 1, pieces[w].size(), stdout) != pieces[w].size()) return false;
        }
    }
    return std::fflush(stdout) == 0;
}

}  // namespace

int cmdRemote(int argc, char** argv) {
    std::string error;
    auto args = parseArgs(argc, argv, 2, {{"--user", "--password-file", "--seconds", "--port", "-w"}, {}}, error);
    if (!args) return usageError(error, kUsage);
    if (args->positional.size() != 1) return usageError("remote takes one ADDRESS", kUsage);
    // -w writes the kind its extension names, as every output does.
    if (auto out = args->value("-w"); out && !outputFileKind(*out))
        return usageError(unknownOutputExtensionText(*out), kUsage);
    const auto port = remotePortOption(*args);
    if (!port) return usageError("--port needs a port number 1..65535", kUsage);
    std::optional<long long> seconds;
    if (auto t = args->value("--seconds")) {
        seconds = parseNumber(*t);
        if (!seconds || *seconds <= 0 || *seconds > 2000000)
            return usageError("--seconds needs a whole number of seconds above 0", kUsage);
    }
    const SettingsStore settings = loadRemoteSettings();
    const std::string user = args->value("--user").value_or(readText(settings, kKeyRemoteUser));
    const auto password = remotePassword(*args, settings, kKeyRemotePassword, error);
    if (!password) return failure(error);

    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QCoreApplication app(qtArgc, qtArgv);
    AppState state;
    CliFrontEnd frontEnd;
    initState(state, frontEnd);

    RemoteSession session(state, user, *password, seconds);
    struct sigaction action {};
    action.sa_handler = onRemoteStopSignal;
    sigemptyset(&action.sa_mask);
    struct sigaction oldInt {
    }, oldTerm{};
    sigaction(SIGINT, &action, &oldInt);
    sigaction(SIGTERM, &action, &oldTerm);
    QTimer stopWatch;
    QObject::connect(&stopWatch, &QTimer::timeout, &app, [&session] {
        if (gStop.exchange(0)) session.stop();
    });
    stopWatch.start(100);

    QTimer::singleShot(0, &app, [&] { session.start(args->positional[0], *port); });
    app.exec();
    sigaction(SIGINT, &oldInt, nullptr);
    sigaction(SIGTERM, &oldTerm, nullptr);
    frontEnd.flush();

    // The file is written while the rows are printed: both only read the list.
    std::string writeError;
    bool exported = true;
    std::thread exporter;
    const auto path = args->value("-w");
    if (path && session.result() == 0) {
        exporter = std::thread([&] { exported = exportCaptureFile(state, *path, nullptr, writeError); });
    }
    const bool printed = printRows(state);
    if (exporter.joinable()) exporter.join();
    if (!printed) return failure("error writing to standard output");
    if (!exported) return failure(writeError.empty() ? "cannot write " + *path : writeError);
    return session.result();
}

}  // namespace corvane::cli

// The network tools of corvane-cli: ping, traceroute, whois and host lookup. Result rows go to
// stdout with their cells joined by tabs (whois: the answer text as converted), status texts and
// messages to stderr.
#include <cstdio>
#include <mutex>

#include "cli/args.h"
#include "cli/cli_frontend.h"
#include "cli/commands.h"
#include "platform/config_dir.h"
#include "platform/name_service.h"
#include "platform/tool_platform.h"
#include "platform/whois_client.h"
#include "settings/settings_store.h"
#include "tools/ipv4_text.h"
#include "tools/ping_worker.h"
#include "tools/socket_errors.h"
#include "tools/trace_worker.h"

namespace corvane::cli {

namespace {

constexpr const char* kPingUsage = "ping HOST [-n N] [--wait-ms MS]";
constexpr const char* kTraceUsage = "traceroute HOST [--max-hops N] [--wait-ms MS]";
constexpr const char* kWhoisUsage = "whois QUERY [--server INDEX|HOST[:PORT]] [--timeout-ms MS]";
constexpr const char* kLookupUsage = "lookup HOST";

void writeOut(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

// Prints the worker's rows in list order as each is complete (a traceroute hop once its host
// name is known), and its statuses and messages on stderr.
class CliToolView : public ToolView {
public:
    explicit CliToolView(CliFrontEnd& frontEnd) : frontEnd_(frontEnd) {}
    void attach(const ResultList& list) { list_ = &list; }

    void status(int part, std::string_view text) override {
        if (!text.empty()) frontEnd_.status(part, text);
    }
    void message(std::string_view caption, std::string_view text, MessageIcon icon) override {
        if (icon == MessageIcon::Error) failed_ = true;
        frontEnd_.message(caption, text, icon);
    }
    void listCleared() override { printed_ = 0; }
    void rowAdded(std::size_t) override { printSettled(); }
    void textChanged(std::size_t, int) override { printSettled(); }

    bool failed() const { return failed_; }
    // Prints whatever rows are left (after the worker and its lookups have ended).
    void finish() { printSettled(); }

private:
    void printSettled() {
        std::lock_guard lock(mutex_);
        if (!list_) return;
        while (printed_ < list_->size()) {
            const ResultRow row = list_->row(printed_);
            if (row.texts[2].empty()) break;  // host name still to come
            writeOut(rowCells(row) + "\n");
            ++printed_;
        }
    }

    CliFrontEnd& frontEnd_;
    const ResultList* list_ = nullptr;
    std::mutex mutex_;
    std::size_t printed_ = 0;
    bool failed_ = false;
};

SettingsStore loadConfig() { return loadSettings(configPath("Corvane.ini")); }

// --wait-ms MS: the probe's single wait; waiting stops after twice that in all.
bool probeOptionsFrom(const Args& args, ProbeOptions& options, std::string& error) {
    if (const auto v = args.value("--wait-ms")) {
        const auto ms = parseNumber(*v);
        if (!ms || *ms < 1 || *ms > 60000) {
            error = "--wait-ms must be 1 to 60000";
            return false;
        }
        options.wait = std::chrono::milliseconds(*ms);
        options.limit = std::chrono::milliseconds(2 * *ms);
    }
    return true;
}

}  // namespace

int cmdPing(int argc, char** argv) {
    std::string error;
    auto args = parseArgs(argc, argv, 2, {{"-n", "--wait-ms"}, {}}, error);
    if (!args) return usageError(error, kPingUsage);
    if (args->positional.size() != 1) return usageError("ping needs exactly one HOST", kPingUsage);
    std::string count;
    if (const auto n = args->value("-n")) {
        const auto value = parseNumber(*n);
        if (!value || *value > 1000000) return usageError("-n must be a number from 0 to 1000000", kPingUsage);
        count = *n;
    } else {
        count = readText(loadConfig(), kKeyPingNumberOfTimes);
    }
    ProbeOptions probeOptions;
    if (!probeOptionsFrom(*args, probeOptions, error)) return usageError(error, kPingUsage);

    CliFrontEnd frontEnd;
    CliToolView view(frontEnd);
    PingWorker worker(view, platformToolServices(probeOptions));
    view.attach(worker.results());
    worker.start(args->positional[0], count);
    worker.wait();
    view.finish();
    return view.failed() ? 1 : 0;
}

int cmdTraceroute(int argc, char** argv) {
    std::string error;
    auto args = parseArgs(argc, argv, 2, {{"--max-hops", "--wait-ms"}, {}}, error);
    if (!args) return usageError(error, kTraceUsage);
    if (args->positional.size() != 1) return usageError("traceroute needs exactly one HOST", kTraceUsage);
    TraceWorker::Options options;
    if (const auto v = args->value("--max-hops")) {
        const auto hops = parseNumber(*v);
        if (!hops || *hops < 1 || *hops > kTraceMaxHops) return usageError("--max-hops must be 1 to 31", kTraceUsage);
        options.maxHops = static_cast<int>(*hops);
    }
    ProbeOptions probeOptions;
    if (!probeOptionsFrom(*args, probeOptions, error)) return usageError(error, kTraceUsage);

    CliFrontEnd frontEnd;
    CliToolView view(frontEnd);
    TraceWorker worker(view, platformToolServices(probeOptions), options);
    view.attach(worker.results());
    worker.start(args->positional[0]);
    worker.wait();
    view.finish();
    return view.failed() ? 1 : 0;
}

int cmdWhois(int argc, char** argv) {
    std::string error;
    auto args = parseArgs(argc, argv, 2, {{"--server", "--timeout-ms"}, {}}, error);
    if (!args) return usageError(error, kWhoisUsage);
    if (args->positional.size() != 1) return usageError("whois needs exactly one QUERY", kWhoisUsage);
    const SettingsStore config = loadConfig();
    std::optional<WhoisServer> server;
    if (const auto s = args->value("--server")) {
        server = parseWhoisServer(*s, &config);
        if (!server) return usageError("--server must be 0 to 4, HOST or HOST:PORT", kWhoisUsage);
    } else {
        // A stored selection outside the list asks the first server.
        int index = readInt(config, kKeyWhoisSelectedServer);
        if (index < 0 || index >= kWhoisServerCount) index = 0;
        server = WhoisServer{whoisServerHost(config, index), kWhoisPort};
    }
    WhoisOptions options;
    if (const auto v = args->value("--timeout-ms")) {
        const auto ms = parseNumber(*v);
        if (!ms || *ms < 1 || *ms > 600000) return usageError("--timeout-ms must be 1 to 600000", kWhoisUsage);
        options.connectTimeout = options.idleTimeout = std::chrono::milliseconds(*ms);
    }

    CliFrontEnd frontEnd;
    WhoisEvents events;
    events.status = [&](std::string_view text) { frontEnd.status(0, text); };
    events.text = writeOut;
    return runWhois(*server, args->positional[0], events, options) ? 0 : 1;
}

int cmdLookup(int argc, char** argv) {
    std::string error;
    auto args = parseArgs(argc, argv, 2, {{}, {}}, error);
    if (!args) return usageError(error, kLookupUsage);
    if (args->positional.size() != 1) return usageError("lookup needs exactly one HOST", kLookupUsage);
    CliFrontEnd frontEnd;
    std::string host = args->positional[0];
    if (host.size() > kToolHostLongest) host.resize(kToolHostLongest);
    const HostLookupResult result = lookupHost(host);
    if (result.error) {
        frontEnd.message(kToolCaption, socketErrorText(result.error), MessageIcon::Error);
        return 1;
    }
    std::string out = "Official name:\t" + result.answer.officialName + "\n";
    for (const std::string& alias : result.answer.aliases) out += "Host aliases:\t" + alias + "\n";
    for (Ipv4 a : result.answer.addresses) out += "Host addresses:\t" + dottedText(a) + "\n";
    writeOut(out);
    return 0;
}

}  // namespace corvane::cli

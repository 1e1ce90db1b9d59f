#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

#include "app/statistics_tick.h"
#include "app_state.h"
#include "capture/arrival.h"
#include "cli/args.h"
#include "cli/capture_files.h"
#include "cli/cli_setup.h"
#include "cli/commands.h"
#include "files/log_file.h"
#include "files/output_file.h"
#include "files/session_export.h"
#include "settings/formatters.h"
#include "platform/adapters.h"
#include "platform/capture_engine.h"
#include "platform/pcap_file.h"

namespace corvane::cli {

namespace {

constexpr const char* kUsage =
    "capture [-i ADAPTER] [--filter] [--rules FILE] [-c COUNT] [-t SECONDS] [-w OUT.crv|OUT.pcap|OUT.pcapng] "
    "[--buffer] [--dump OUT.txt] [--table alerts|counters|arp] [--log-dir DIR] [--log-format binary|hex|xml|json] "
    "[--log-max-mb N] [--log-frame-bytes] [--syslog] [--json]";

// The stop flag that SIGINT and SIGTERM raise (a lock-free atomic, so the handler may store to it).
std::atomic<int>* gStopFlag = nullptr;

extern "C" void onStopSignal(int) {
    if (std::atomic<int>* flag = gStopFlag) flag->store(1);
}

// Installs the stop handlers for its lifetime and puts the previous ones back after.
class StopSignals {
public:
    explicit StopSignals(std::atomic<int>& stopFlag) {
        gStopFlag = &stopFlag;
        struct sigaction action {};
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &oldInt_);
        sigaction(SIGTERM, &action, &oldTerm_);
    }
    ~StopSignals() {
        sigaction(SIGINT, &oldInt_, nullptr);
        sigaction(SIGTERM, &oldTerm_, nullptr);
        gStopFlag = nullptr;
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    struct sigaction oldInt_ {};
    struct sigaction oldTerm_ {};
};

// The capture's front end: the end-of-capture dialog answered by the options, and the row count
// that ends the capture watched as rows are listed.
class CaptureFrontEnd : public CliFrontEnd {
public:
    CaptureFrontEnd(AppState& state, std::size_t rowLimit, std::string dumpFile)
        : state_(state), rowLimit_(rowLimit), dumpFile_(std::move(dumpFile)) {}

    EndOfCaptureDecision endOfCapture() override {
        if (dumpFile_.empty()) return {EndOfCaptureChoice::View, {}};
        dumpAsked = true;
        return {EndOfCaptureChoice::SaveToDisk, dumpFile_};
    }
    void status(int part, std::string_view text) override {
        if (part == 1 && text == "Buffer and Dump session complete!") dumpWritten = true;
        CliFrontEnd::status(part, text);
    }
    void message(std::string_view caption, std::string_view text, MessageIcon icon) override {
        if (icon == MessageIcon::Error) errorShown = true;  // e.g. a log file that could not be written
        CliFrontEnd::message(caption, text, icon);
    }

    // Set on the capture thread; read after it has been joined.
    std::atomic<bool> dumpAsked{false}, dumpWritten{false}, errorShown{false};
    void rowsAdded(std::size_t first, std::size_t count) override {
        // Raised on the thread that lists the row, so no frame after the last wanted one is listed.
        if (rowLimit_ && first + count >= rowLimit_) state_.capture.stopFlag.store(1);
    }

private:
    AppState& state_;
    std::size_t rowLimit_;
    std::string dumpFile_;
};

// Writes the rows listed since the last call (at most up to limit, 0 for no limit).
bool printNewRows(const AppState& state, std::size_t& printed, std::size_t limit, const RowPrinter& printer) {
    std::size_t rows = state.packets.size();
    if (limit && rows > limit) rows = limit;
    if (rows <= printed) return true;
    std::string out;
    for (; printed < rows; ++printed) {
        printer.append(state, printed, out);
        if (out.size() >= (1 << 20)) {
            if (!writeStdout(out)) return false;
            out.clear();
        }
    }
    return writeStdout(out);
}

// -w: the rows written as they are listed, under OUT.part beside OUT, flushed every round, so an
// interrupted capture leaves a readable file of whole records; renamed to OUT at a clean end.
class CaptureSave {
public:
    explicit CaptureSave(const std::string& path)
        : target_(outputTarget(path)), output_(outputFileKind(path).value_or(CaptureFileKind::Session)) {}
    bool open(std::string& error) { return output_.open(target_, error); }
    // Writes the rows listed since the last call (at most up to limit, 0 for no limit).
    void saveNewRows(const AppState& state, std::size_t limit) {
        std::size_t rows = state.packets.size();
        if (limit && rows > limit) rows = limit;
        if (rows <= saved_ || !ok_) return;
        for (; saved_ < rows; ++saved_) {
            const PacketRecord record = state.packets.record(saved_);
            output_.write(record.time, record.frame());
        }
        if (!output_.flush()) {
            ok_ = false;
            error_ = "cannot write " + target_.writeTo;
        }
    }
    // Closes the file and, when every row reached it and keep is set, gives it its final name.
    bool finish(bool keep, std::string& error) {
        std::string closeError;
        const bool closed = output_.close(closeError);
        if (ok_ && !closed) {
            ok_ = false;
            error_ = closeError;
        }
        if (!commitOutput(target_, keep && ok_) && keep) {
            error = ok_ ? "cannot rename " + target_.writeTo + " to " + target_.path : error_;
            return false;
        }
        return true;
    }

private:
    OutputTarget target_;
    FrameFileOutput output_;
    std::size_t saved_ = 0;
    bool ok_ = true;
    std::string error_;
};

// The statistics boxes of the main window, kept once a second while the capture runs.
struct CaptureFigures {
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point nextTick = started + std::chrono::seconds(1);
    std::string peak;
    void tick(CaptureState& capture) {
        for (auto now = std::chrono::steady_clock::now(); now >= nextTick; nextTick += std::chrono::seconds(1)) {
            const StatisticsTick t = statisticsTick(capture);
            if (t.peak) peak = *t.peak;
        }
    }
    // Packets, bytes, elapsed time, average and peak throughput, a line each.
    std::string text(const CaptureState& capture) const {
        const double seconds =
            std::max(0.001, std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        const auto average = static_cast<std::int32_t>(
            std::min(2147483647.0, static_cast<double>(capture.bytesReceived.load()) / seconds));
        const std::int32_t peakKbps = capture.peakKbps.load();
        // A capture shorter than a second has no whole second to take a peak from: its average is it.
        const bool averageIsPeak = peak.empty() || static_cast<std::int64_t>(average) * 8 / 1024 > peakKbps;
        return "Packet Count: " + std::to_string(capture.framesReceived.load()) + "\n" +
               "Bytes: " + formatSize(capture.bytesReceived.load()) + "\n" +
               "Time Elapsed: " + elapsedText(static_cast<std::int32_t>(seconds)) + "\n" +
               "Average Throughput: " + formatRate(average) + "\n" +
               "Peak Throughput: " + (averageIsPeak ? formatRate(average) : peak) + "\n";
    }
};

std::optional<long long> positiveOption(const Args& args, std::string_view name, bool& bad) {
    auto text = args.value(name);
    if (!text) return std::nullopt;
    auto v = parseNumber(*text);
    if (!v || *v <= 0) bad = true;
    return v;
}

}  // namespace

int cmdCapture(int argc, char** argv) {
    std::string error;
    auto args = parseArgs(argc, argv, 2,
                          {{"-i", "--rules", "-c", "-t", "-w", "--dump", "--table", "--log-dir", "--log-format",
                            "--log-max-mb"},
                           {"--filter", "--buffer", "--verbose", "--json", "--log-frame-bytes", "--syslog"}},
                          error);
    if (!args) return usageError(error, kUsage);
    if (!args->positional.empty()) return usageError("capture takes no positional arguments", kUsage);
    bool bad = false;
    const auto count = positiveOption(*args, "-c", bad);
    if (bad) return usageError("-c needs a whole number of rows above 0", kUsage);
    const auto seconds = positiveOption(*args, "-t", bad);
    if (bad) return usageError("-t needs a whole number of seconds above 0", kUsage);
    const bool buffer = args->has("--buffer");
    const std::string dumpFile = args->value("--dump").value_or("");
    if (args->has("--dump") && !buffer) return usageError("--dump needs --buffer", kUsage);
    if (args->has("--dump") && dumpFile.empty()) return usageError("--dump needs a file name", kUsage);
    const auto tableGiven = tableOption(*args);
    if (!tableGiven) return usageError(kBadTableText, kUsage);
    const std::string& table = *tableGiven;
    const bool liveRows = table == "alerts";
    if (args->has("--json") && !liveRows) return usageError("--json applies to the alerts table", kUsage);
    RowPrinter printer;
    printer.json = args->has("--json");
    printer.frameBytes = args->has("--log-frame-bytes");

    AppState state;
    const std::size_t rowLimit = count && !buffer ? static_cast<std::size_t>(*count) : 0;
    CaptureFrontEnd frontEnd(state, rowLimit, dumpFile);
    frontEnd.verbose = args->has("--verbose");
    initState(state, frontEnd);
    const bool filter = args->has("--filter");
    if (!setupMatching(state, *args, filter, table == "counters", error)) return failure(error);
    std::string adapter = args->value("-i").value_or("");
    if (adapter.empty()) adapter = defaultAdapter(error);
    if (adapter.empty()) return failure(error);

    CaptureState& cs = state.capture;
    cs.filterEnabled = filter ? 1 : 0;
    cs.bufferAndDump = buffer ? 1 : 0;

    CaptureEngine engine(state);
    engine.onEnded = [&state] {
        // "View" replays the chain into the list here; "Save to Disk" dumps it on its own thread.
        std::thread dump = handleEndOfCapture(state);
        if (dump.joinable()) dump.join();
    };

    std::optional<CaptureSave> save;
    if (auto out = args->value("-w")) {
        if (!outputFileKind(*out)) return usageError(unknownOutputExtensionText(*out), kUsage);
        save.emplace(*out);
        if (!save->open(error)) return failure(error);
    }
    CaptureFigures figures;
    std::size_t printed = 0;
    bool outputOk = true;
    {
        StopSignals signals(cs.stopFlag);
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::seconds(seconds.value_or(0));
        engine.begin(adapter);
        figures = {};
        while (engine.running()) {
            // Saved first, so a row on stdout is already in the file.
            if (save) save->saveNewRows(state, rowLimit);
            if (outputOk && liveRows) outputOk = printNewRows(state, printed, rowLimit, printer);
            figures.tick(cs);
            if (!outputOk) cs.stopFlag.store(1);  // nobody reads the rows any more
            if (seconds && std::chrono::steady_clock::now() >= deadline) cs.stopFlag.store(1);
            // Buffered frames become rows only after the end, so the count is of frames taken in.
            if (count && buffer && cs.framesReceived.load() >= static_cast<std::uint64_t>(*count)) cs.stopFlag.store(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        engine.join();
    }
    if (save) save->saveNewRows(state, rowLimit);
    if (outputOk && liveRows) outputOk = printNewRows(state, printed, rowLimit, printer);
    if (engine.failed()) {
        if (save) save->finish(false, error);  // nothing was captured: no file is left
        frontEnd.flush();
        if (::geteuid() != 0)
            std::fprintf(stderr, "corvane-cli: capturing needs root, or the binary given the capture capabilities: "
                                 "setcap cap_net_raw,cap_net_admin+eip %s\n", argv[0]);
        return 1;
    }

    const CaptureStats stats = engine.stats();
    std::fprintf(stderr, "%u frames captured; kernel: %llu received, %llu dropped, %llu dropped by the interface\n",
                 cs.framesReceived.load(), static_cast<unsigned long long>(stats.received),
                 static_cast<unsigned long long>(stats.dropped), static_cast<unsigned long long>(stats.ifDropped));
    std::fputs(figures.text(cs).c_str(), stderr);
    frontEnd.flush();
    if (outputOk && !liveRows) {
        std::string out;
        if (table == "counters") appendCountersTable(state, out);
        else appendArpTable(state, out);
        outputOk = writeStdout(out);
    }
    if (save && !save->finish(true, error)) return failure(error);
    if (!outputOk) return failure("error writing to standard output");
    if (const std::string lost = engine.readError(); !lost.empty()) return failure("capture ended: " + lost);
    if (frontEnd.dumpAsked && !frontEnd.dumpWritten) return failure("cannot write the dump " + dumpFile);
    if (frontEnd.errorShown) return 1;
    return 0;
}

}  // namespace corvane::cli

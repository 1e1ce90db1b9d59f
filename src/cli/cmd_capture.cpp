#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <cstdio>
#include <optional>
#include <thread>
#include <vector>

#include "app/statistics_tick.h"
#include "app_state.h"
#include "capture/arrival.h"
#include "cli/args.h"
#include "cli/capture_files.h"
#include "cli/cli_setup.h"
#include "cli/commands.h"
#include "files/capture_rotation.h"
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
    "[-C MB] [-G SECONDS] [-W FILES] [--buffer] [--dump OUT.txt] [--table alerts|counters|arp] [--log-dir DIR] [--log-format binary|hex|xml|json] "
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

// -w: every listed row goes to the file as it is listed, on the thread that lists it, also past
// the list's row cap. The file in progress stands under NAME.part beside its name and is flushed
// after each block of frames the engine hands over, so an interrupted capture leaves a readable
// file of whole records; it is
// renamed to its name when it is closed: at a clean end, or when -C or -G starts the next file of
// a rotating capture (-W keeps a ring of that many files, the oldest removed).
class CaptureSave : public RowSink {
public:
    CaptureSave(AppState& state, std::string path, RotationOptions rotation, std::size_t rowLimit)
        : state_(state), path_(std::move(path)), rotation_(rotation), rowLimit_(rowLimit),
          kind_(outputFileKind(path_).value_or(CaptureFileKind::Session)) {}
    // Opens the first file; false with error set when it cannot.
    bool open(std::string& error) {
        if (!openNext()) {
            error = error_;
            return false;
        }
        return true;
    }

    void rowListed(const PacketTime& time, std::span<const std::uint8_t> frame, const FrameOrigin* origin) override {
        if (!ok_ || (rowLimit_ && written_ >= rowLimit_)) return;
        // The clock is read every 64 rows, not for each: a flood lists hundreds of thousands a second.
        if ((fileFrames_ & 63) == 0) now_ = std::chrono::steady_clock::now();
        if (rotation_.rotates() && rotationDue(rotation_, fileBytes_, secondsOpen(now_), fileFrames_) &&
            !(closeCurrent(true) && openNext())) {
            state_.capture.stopFlag.store(1);
            return;
        }
        // A pcap or pcapng file takes the adapter's exact time and length on the wire, where it gave
        // them; a session file holds the row's local time as it stands.
        if (origin && kind_ != CaptureFileKind::Session) output_->write(CaptureRecord{origin->time, origin->originalLength, frame});
        else output_->write(time, frame);
        fileBytes_ += frame.size() + 16;
        ++fileFrames_;
        ++written_;
        if (rowLimit_ && written_ >= rowLimit_) state_.capture.stopFlag.store(1);
        if (now_ >= nextFlush_) flush(now_);
    }
    // Each block of frames reaches the file as a whole, so a row on stdout is in the file too.
    void batchEnded() override {
        if (ok_ && output_ && fileFrames_ != flushedFrames_) flush(now_ = std::chrono::steady_clock::now());
    }

    // Closes the file in progress and, when keep is set and every row reached it, gives it its
    // final name. Call once the capture thread has ended.
    bool finish(bool keep, std::string& error) {
        const bool closed = closeCurrent(keep);
        if (!ok_ && keep) {
            error = error_;
            return false;
        }
        return closed || !keep;
    }
    std::uint64_t rowsWritten() const { return written_; }
    std::uint32_t filesWritten() const { return number_; }
    std::string lossText() const { return losses_; }

private:
    std::uint32_t secondsOpen(std::chrono::steady_clock::time_point now) const {
        return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::seconds>(now - opened_).count());
    }
    void flush(std::chrono::steady_clock::time_point now) {
        nextFlush_ = now + std::chrono::milliseconds(100);
        flushedFrames_ = fileFrames_;
        if (!output_->flush()) fail("cannot write " + target_.writeTo);
    }
    void fail(std::string text) {
        if (ok_) error_ = std::move(text);
        ok_ = false;
        state_.capture.stopFlag.store(1);  // a file that cannot take rows ends the capture
    }
    bool openNext() {
        ++number_;
        const std::string name = rotation_.rotates() ? rotatedFileName(path_, number_, state_.clock()) : path_;
        if (const std::uint32_t old = fileLeavingTheRing(rotation_, number_)) {
            std::error_code ec;
            std::filesystem::remove(names_[(old - 1) % names_.size()], ec);
        }
        if (rotation_.ringSize) {
            if (names_.size() < rotation_.ringSize) names_.resize(rotation_.ringSize);
            names_[(number_ - 1) % names_.size()] = name;
        }
        target_ = outputTarget(name);
        output_.emplace(kind_);
        std::string error;
        if (!output_->open(target_, error)) {
            output_.reset();
            fail(error);
            return false;
        }
        opened_ = now_ = std::chrono::steady_clock::now();
        nextFlush_ = opened_ + std::chrono::milliseconds(100);
        fileBytes_ = 0;
        fileFrames_ = 0;
        flushedFrames_ = 0;
        return true;
    }
    bool closeCurrent(bool keep) {
        if (!output_) return false;
        std::string closeError;
        if (!output_->close(closeError)) fail(closeError);
        if (const std::string loss = output_->lossText(); !loss.empty()) {
            if (!losses_.empty()) losses_ += '\n';
            losses_ += loss;
        }
        output_.reset();
        if (!commitOutput(target_, keep && ok_) && keep && ok_) fail("cannot rename " + target_.writeTo + " to " + target_.path);
        return ok_;
    }

    AppState& state_;
    std::string path_;
    RotationOptions rotation_;
    std::size_t rowLimit_;
    CaptureFileKind kind_;
    OutputTarget target_;
    std::optional<FrameFileOutput> output_;
    std::vector<std::string> names_;  // the ring's files, by number
    std::chrono::steady_clock::time_point opened_{}, nextFlush_{}, now_{};
    std::uint64_t fileBytes_ = 0, fileFrames_ = 0, flushedFrames_ = 0, written_ = 0;
    std::uint32_t number_ = 0;
    bool ok_ = true;
    std::string error_;
    std::string losses_;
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
                          {{"-i", "--rules", "-c", "-t", "-w", "-C", "-G", "-W", "--dump", "--table", "--log-dir",
                            "--log-format", "--log-max-mb"},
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
    // -w writes the kind its extension names; a name of no kind is refused before anything starts.
    if (auto out = args->value("-w"); out && !outputFileKind(*out))
        return usageError(unknownOutputExtensionText(*out), kUsage);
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

    RotationOptions rotation;
    const auto sizeMb = positiveOption(*args, "-C", bad);
    const auto ageSeconds = positiveOption(*args, "-G", bad);
    const auto ring = positiveOption(*args, "-W", bad);
    if (bad || (sizeMb && *sizeMb > 1'000'000) || (ageSeconds && *ageSeconds > 31'536'000) || (ring && *ring > 100'000))
        return usageError("-C needs megabytes (1 to 1000000), -G seconds (1 to 31536000), -W a count of files (1 to 100000)",
                          kUsage);
    if ((sizeMb || ageSeconds || ring) && !args->has("-w")) return usageError("-C, -G and -W need -w", kUsage);
    if (ring && !sizeMb && !ageSeconds) return usageError("-W needs -C or -G", kUsage);
    if (sizeMb) rotation.maxBytes = static_cast<std::uint64_t>(*sizeMb) * 1'000'000;
    if (ageSeconds) rotation.maxSeconds = static_cast<std::uint32_t>(*ageSeconds);
    if (ring) rotation.ringSize = static_cast<std::uint32_t>(*ring);

    std::optional<CaptureSave> save;
    if (auto out = args->value("-w")) {
        save.emplace(state, *out, rotation, rowLimit);
        if (!save->open(error)) return failure(error);
        state.rowSink.store(&*save);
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
    if (isLoopbackAdapter(adapter) && stats.received > cs.framesReceived.load())
        std::fputs("kernel: on a loopback adapter each frame is counted twice, as sent and as received\n", stderr);
    std::fputs(figures.text(cs).c_str(), stderr);
    if (save) {
        state.rowSink.store(nullptr);
        std::fprintf(stderr, "%llu rows written to %s in %u file%s; %zu rows in the list\n",
                     static_cast<unsigned long long>(save->rowsWritten()), args->value("-w")->c_str(),
                     save->filesWritten(), save->filesWritten() == 1 ? "" : "s", state.packets.size());
        if (const std::string loss = save->lossText(); !loss.empty()) warn(loss);
    }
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

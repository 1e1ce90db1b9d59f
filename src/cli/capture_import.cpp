#include <cstdio>
#include <string_view>

#include "capture/dispatcher.h"
#include "cli/capture_files.h"
#include "cli/cli_setup.h"
#include "files/file_bytes.h"
#include "files/session_file.h"
#include "platform/capture_file_io.h"

namespace corvane::cli {

namespace {
bool importPcap(AppState& state, const std::string& path, bool filter, std::string& error, bool* stoppedEarly) {
    const PcapReadResult result = importPcapFile(state, path, filter);
    if (!result.opened) {
        error = result.error;
        return false;
    }
    reportPcapWarnings(result);
    if (stoppedEarly) *stoppedEarly = result.truncated;
    return true;
}
}  // namespace

bool importCaptureFile(AppState& state, const std::string& path, bool filter, std::string& error, bool* stoppedEarly) {
    if (stoppedEarly) *stoppedEarly = false;
    if (const std::string problem = inputFileProblem(path); !problem.empty()) {
        state.frontEnd->status(0, "Error importing data");
        error = problem;
        return false;
    }
    if (captureFileKind(path) != CaptureFileKind::Session) return importPcap(state, path, filter, error, stoppedEarly);
    SessionStop stop;
    if (!filter) {
        if (!importSession(state, path, &stop)) {
            error = "cannot open " + path;
            return false;
        }
        if (stoppedEarly) *stoppedEarly = stop.early();
        return true;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        state.frontEnd->status(0, "Error importing data");
        error = "cannot open " + path;
        return false;
    }
    // The same records, matched against the rules as live frames are.
    state.frontEnd->status(0, "Importing data...");
    const std::shared_ptr<const FileBytes> mapped = mapFileBytes(path);
    if (mapped) state.packets.holdBytes(mapped, mapped->bytes());
    SessionReader reader = mapped ? SessionReader(mapped->bytes()) : SessionReader(file.get());
    // A log write that failed ends the import at that frame, as it ends a capture.
    PacketTime time;
    std::span<const std::uint8_t> frame;
    while ((stop.reason = reader.next(time, frame)) == SessionReader::Result::Record && !state.log.writeFailed.load()) {
        dispatchFrame(state, time, frame, true);
        ++stop.records;
    }
    if (stop.reason == SessionReader::Result::Record) stop.reason = SessionReader::Result::End;  // stopped by the log
    stop.offset = reader.offset();
    stop.readErrorText = reader.readErrorText();
    state.frontEnd->status(0, "Data imported.");
    if (stop.early()) state.frontEnd->status(1, sessionStopText(stop));
    if (stoppedEarly) *stoppedEarly = stop.early();
    return true;
}

}  // namespace corvane::cli

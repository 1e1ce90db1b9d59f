/*
 * Routes a capture file to one of two readers by its first bytes: pcap and pcapng go through
 * importPcap, a session file is read here. Both paths send their warnings to stderr and report an
 * early stop apart from failure, so a true return can still mean that only part of the file was
 * imported.
 */
#include <string_view>

#include "cli/capture_files.h"
#include "cli/cli_setup.h"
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
    // Cleared before any check, so a caller that reads it after a false return finds false and not
    // a stale value.
    if (stoppedEarly) *stoppedEarly = false;
    if (const std::string problem = inputFileProblem(path); !problem.empty()) {
        state.frontEnd->status(0, "Error importing data");
        error = problem;
        return false;
    }
    // The file is read as what its first bytes say it is, whatever its name.
    if (sniffCaptureFile(path) != CaptureFileKind::Session) return importPcap(state, path, filter, error, stoppedEarly);
    SessionStop stop;
    if (!importSession(state, path, &stop, filter)) {
        error = "cannot open " + path;
        return false;
    }
    warn(shortFramesText(stop.shortFrames));
    if (stoppedEarly) *stoppedEarly = stop.early();
    return true;
}

}  // namespace corvane::cli

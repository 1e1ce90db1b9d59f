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
bool importPcap(AppState& state, const std::string& path, bool filter, std::string& error) {
    const PcapReadResult result = importPcapFile(state, path, filter);
    if (!result.opened) {
        error = result.error;
        return false;
    }
    reportPcapWarnings(result);
    return true;
}
}  // namespace

bool importCaptureFile(AppState& state, const std::string& path, bool filter, std::string& error) {
    if (captureFileKind(path) != CaptureFileKind::Session) return importPcap(state, path, filter, error);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) {
        state.frontEnd->status(0, "Error importing data");
        error = "cannot open " + path;
        return false;
    }
    if (!filter) {
        file.reset();
        return importSession(state, path);
    }
    // The same records, matched against the rules as live frames are.
    state.frontEnd->status(0, "Importing data...");
    const std::shared_ptr<const FileBytes> mapped = mapFileBytes(path);
    if (mapped) state.packets.holdBytes(mapped, mapped->bytes());
    SessionReader reader = mapped ? SessionReader(mapped->bytes()) : SessionReader(file.get());
    PacketTime time;
    std::span<const std::uint8_t> frame;
    while (reader.next(time, frame) == SessionReader::Result::Record) dispatchFrame(state, time, frame, true);
    state.frontEnd->status(0, "Data imported.");
    return true;
}

}  // namespace corvane::cli

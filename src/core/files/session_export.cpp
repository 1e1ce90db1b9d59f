/*
 * Writes the packet list to a session file through an output target that is opened, filled, closed
 * and then committed, in that order. writePacketRows walks the rows and drives the progress sink,
 * while the callback it is given turns each row into one record. A failed open, write, close or
 * commit ends in the same error path, which ends the progress and returns false.
 */
#include "files/session_export.h"

#include <memory>

#include "app_state.h"
#include "files/output_file.h"
#include "files/session_file.h"
#include "util/byte_reader.h"

namespace corvane {

bool writeSessionRecord(std::FILE* out, const PacketTime& time, std::span<const std::uint8_t> frame) {
    std::uint8_t header[kSessionRecordHeader];
    encodePacketTime(time, header);
    putLe32(header + kPacketTimeSize, static_cast<std::uint32_t>(frame.size()));
    if (std::fwrite(header, 1, sizeof header, out) != sizeof header) return false;
    // An empty frame is a whole record of 20 header bytes; a 60-byte frame makes 80.
    return frame.empty() || std::fwrite(frame.data(), 1, frame.size(), out) == frame.size();
}

bool writePacketRows(AppState& state, ProgressJob* job, const std::function<bool(const PacketRecord&)>& write) {
    const auto lease = state.packets.readLease();
    // Counted once, so the total given to the sink and the rows written cover the same range.
    const std::size_t rows = state.packets.size();
    ProgressSink* sink = job ? job->sink : nullptr;
    if (sink) {
        std::int64_t total = 0;
        for (std::size_t i = 0; i < rows; ++i) total += state.packets.record(i).length;
        sink->start(total);
    }
    std::int64_t done = 0;
    for (std::size_t i = 0; i < rows; ++i) {
        const PacketRecord record = state.packets.record(i);
        if (!write(record)) return false;
        done += record.length;
        if (sink) sink->progress(done);
        // Looked at after the row is written, so a stop never splits a record. The result is still
        // true, and exportSession commits the shorter file.
        if (job && job->continueFlag.load() == 0) break;
    }
    return true;
}

namespace {
bool fileError(AppState& state, ProgressJob* job) {
    if (job && job->sink) job->sink->end();
    state.frontEnd->status(0, "File error!");
    state.frontEnd->beep();
    return false;
}
}  // namespace

bool exportSession(AppState& state, const std::string& path, ProgressJob* job) {
    const OutputTarget target = outputTarget(path);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(openOutput(target), &std::fclose);
    if (!file) return fileError(state, job);
    state.frontEnd->status(0, "Exporting data...");
    bool written = writePacketRows(state, job, [&file](const PacketRecord& record) {
        return writeSessionRecord(file.get(), record.time, record.frame());
    });
    // The close comes first in the condition so that it runs even after a failed write; it can
    // itself fail while flushing buffered bytes.
    written = std::fclose(file.release()) == 0 && written;
    if (!commitOutput(target, written)) return fileError(state, job);
    if (job && job->sink) job->sink->end();
    state.frontEnd->status(0, "Data exported.");
    return true;
}

}  // namespace corvane

#include "platform/capture_file_io.h"

#include <cstdio>

#include <memory>
#include <optional>

#include "app_state.h"
#include "capture/capture_state.h"
#include "capture/dispatcher.h"
#include "files/capture_format.h"
#include "files/output_file.h"
#include "files/session_export.h"
#include "files/file_bytes.h"
#include "files/session_file.h"
#include "platform/local_clock.h"

namespace corvane {

namespace {
std::string formatText(const char* format, unsigned long long n, const char* plural, unsigned extra = 0) {
    char text[200];
    const int len = std::snprintf(text, sizeof text, format, n, plural, extra);
    return len > 0 ? std::string(text, static_cast<std::size_t>(len)) : std::string();
}
}  // namespace

CaptureFileKind captureFileKind(std::string_view path) {
    // The kind the output name gives (a .part name that of its final name), session by default.
    return outputFileKind(path).value_or(CaptureFileKind::Session);
}

PcapReadResult importPcapFile(AppState& state, const std::string& path, bool filter) {
    const std::shared_ptr<const FileBytes> mapped = mapFileBytes(path);
    std::uint64_t cut = 0, shortFrames = 0;
    bool nanosecond = false;
    std::uint32_t snapshot = 0;
    PcapReadResult result = readPcapRecords(
        path,
        [&](const CaptureRecord& record) {
            // A log write that failed ends the import at that frame, as it ends a capture.
            if (state.log.writeFailed.load(std::memory_order_relaxed)) return;
            std::span<const std::uint8_t> frame = record.frame;
            // A record over the file's snapshot length is read as far as it, as other readers
            // of the file read it.
            if (snapshot && frame.size() > snapshot) frame = frame.first(snapshot);
            if (frame.size() > kMaxFrameLength) {
                frame = frame.first(kMaxFrameLength);
                ++cut;
            }
            if (frame.size() < kMinListedFrame) ++shortFrames;
            const PacketTime time =
                localPacketTimeAt(record.time.seconds, static_cast<int>(record.time.nanoseconds / 1'000'000));
            // The row keeps the exact time and the original length for an export to pcap.
            const FrameOrigin origin{record.time, record.originalLength, nanosecond};
            dispatchFrame(state, time, frame, filter, &origin);
        },
        [&](const PcapReader& reader) {
            nanosecond = reader.nanosecond();
            snapshot = reader.kind() == CaptureFileKind::Pcap ? reader.snapshot() : 0;
            state.frontEnd->status(0, "Importing data...");
            // The rows refer to the mapped frames from now on, so the list keeps the mapping.
            if (mapped) state.packets.holdBytes(mapped, mapped->bytes());
        },
        mapped);
    result.cut = cut;
    result.shortFrames = shortFrames;
    result.overSnapshotCut = true;
    state.frontEnd->status(0, result.opened ? "Data imported." : "Error importing data");
    if (!result.opened) state.frontEnd->beep();
    return result;
}

bool importCaptureFile(AppState& state, const std::string& path, std::string& error, std::string& warnings) {
    warnings.clear();
    if (sniffCaptureFile(path) == CaptureFileKind::Session) {
        SessionStop stop;
        if (importSession(state, path, &stop)) {
            if (stop.early()) warnings = sessionStopText(stop);
            if (const std::string shortFrames = shortFramesText(stop.shortFrames); !shortFrames.empty())
                warnings += (warnings.empty() ? "" : "\n") + shortFrames;
            return true;
        }
        error = inputFileProblem(path);
        if (error.empty()) error = "cannot open " + path;
        return false;
    }
    const PcapReadResult result = importPcapFile(state, path, false);
    if (!result.opened) {
        error = result.error;
        return false;
    }
    warnings = pcapWarningText(result);
    return true;
}

bool exportPcapFile(AppState& state, const std::string& path, ProgressJob* job, std::string& error) {
    const OutputTarget target = outputTarget(path);
    PcapWriter writer;
    const PcapFormat format = captureFileKind(path) == CaptureFileKind::PcapNg ? PcapFormat::PcapNg : PcapFormat::Pcap;
    // Nanosecond times when a row came from a file that had them; the snapshot length grows to
    // the longest frame when the file is closed.
    bool nanosecond = false;
    {
        const auto lease = state.packets.readLease();
        FrameOrigin origin;
        for (std::size_t i = 0, rows = state.packets.size(); i < rows && !nanosecond; ++i)
            nanosecond = state.packets.origin(i, origin) && origin.nanosecond;
    }
    if (!writer.open(target, format, nanosecond, kMaxFrameLength)) {
        error = writer.error();
        state.frontEnd->status(0, "File error!");
        state.frontEnd->beep();
        return false;
    }
    state.frontEnd->status(0, "Exporting data...");
    // The writer keeps its first error and reports it at close.
    // The rows come in row order; a row of a pcap or pcapng file goes back with its UTC time
    // and original length.
    std::size_t row = 0;
    writePacketRows(state, job, [&](const PacketRecord& r) {
        FrameOrigin origin;
        if (state.packets.origin(row++, origin)) writer.write(CaptureRecord{origin.time, origin.originalLength, r.frame()});
        else writer.write(r.time, r.frame());
        return true;
    });
    const bool written = writer.close();
    const bool ok = commitOutput(target, written);
    if (!written) error = writer.error();
    else if (!ok) error = "cannot rename " + target.writeTo + " to " + target.path;
    if (job && job->sink) job->sink->end();
    if (!ok) {
        // A file that lost rows must not read as exported.
        state.frontEnd->status(0, "File error!");
        return false;
    }
    state.frontEnd->status(0, "Data exported.");
    return true;
}

bool exportCaptureFile(AppState& state, const std::string& path, ProgressJob* job, std::string& error) {
    const std::optional<CaptureFileKind> kind = outputFileKind(path);
    if (!kind) {
        error = unknownOutputExtensionText(path);
        if (job && job->sink) job->sink->end();
        state.frontEnd->status(0, "File error!");
        state.frontEnd->beep();
        return false;
    }
    switch (*kind) {
        case CaptureFileKind::Session:
            if (exportSession(state, path, job)) return true;
            error = "cannot write " + path;
            return false;
        case CaptureFileKind::Pcap:
        case CaptureFileKind::PcapNg:
            return exportPcapFile(state, path, job, error);
    }
    return false;
}

std::string pcapWarningText(const PcapReadResult& result) {
    std::string text;
    auto line = [&text](std::string s) {
        if (s.empty()) return;
        if (!text.empty()) text += '\n';
        text += s;
    };
    if (result.cut) line(formatText("%llu frame%s longer than 1514 bytes cut to 1514 bytes", result.cut, result.cut == 1 ? "" : "s"));
    if (result.overSnapshot && result.overSnapshotCut) {
        line(formatText("%llu record%s held more than the file's snapshot length; only the first %u bytes of each were read",
                        result.overSnapshot, result.overSnapshot == 1 ? "" : "s", result.snapshot));
    } else if (result.overSnapshot) {
        line(formatText("%llu record%s held more than the file's snapshot length of %u bytes; kept whole",
                        result.overSnapshot, result.overSnapshot == 1 ? "" : "s", result.snapshot));
    }
    if (result.fractionsCarried) {
        line(formatText("%llu record%s gave a fraction of a second of a whole second or more; carried into the seconds",
                        result.fractionsCarried, result.fractionsCarried == 1 ? "" : "s"));
    }
    if (result.otherLinkFrames) {
        line(formatText("%llu frame%s of interfaces that are not Ethernet skipped", result.otherLinkFrames,
                        result.otherLinkFrames == 1 ? "" : "s"));
    }
    line(shortFramesText(result.shortFrames));
    if (result.truncated) line(result.error + "; the records before it were kept");
    return text;
}

std::string shortFramesText(std::uint64_t frames) {
    if (frames == 0) return {};
    // The dispatcher never lists a frame under 42 bytes; converting keeps them.
    return formatText(frames == 1 ? "%llu frame%s shorter than 42 bytes was not listed"
                                  : "%llu frame%s shorter than 42 bytes were not listed",
                      frames, frames == 1 ? "" : "s");
}

}  // namespace corvane

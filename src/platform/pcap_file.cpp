/*
 * Reads and writes capture files by path, converting between their epoch times and the program's
 * local PacketTime. readPcapRecords does the reading and passes records on unchanged; readPcapFile
 * runs on top of it, shortening frames and converting times in its callbacks. PcapWriter owns the
 * output FILE and leaves the format to its PcapRecordWriter: open comes first, writes without an
 * open file are ignored, and close finishes the output and reports failure.
 */
#include "platform/pcap_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "capture/capture_state.h"
#include "files/file_bytes.h"
#include "platform/local_clock.h"

namespace corvane {

namespace {
// mktime is slow; consecutive frames mostly share their second.
struct EpochCache {
    PacketTime key{};
    long long seconds = 0;
    // Until the first conversion the default key stands for no time, so it must not count as a
    // match.
    bool valid = false;

    // Milliseconds and weekday are cleared from the key because they do not affect the result:
    // 12:00:05.100 and 12:00:05.900 on one day need a single mktime call.
    long long of(const PacketTime& t) {
        PacketTime k = t;
        k.millisecond = 0;
        k.dayOfWeek = 0;
        if (!valid || !(k == key)) {
            key = k;
            seconds = epochOfLocalPacketTime(t);
            valid = true;
        }
        return seconds;
    }
};

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;
}  // namespace

PcapReadResult readPcapRecords(const std::string& path, const RecordCallback& onRecord,
                               const std::function<void(const PcapReader&)>& onOpened,
                               const std::shared_ptr<const FileBytes>& mapped) {
    PcapReadResult result;
    FilePtr file(nullptr, &std::fclose);
    if (!mapped) {
        file.reset(std::fopen(path.c_str(), "rb"));
        if (!file) {
            result.error = "cannot open " + path + ": " + std::strerror(errno);
            return result;
        }
        // A device or a pipe could never end (a link to /dev/zero): only regular files are read.
        struct stat st {};
        // When fstat itself fails, st is still all zero, so the message is the one for a file that
        // is not regular.
        if (fstat(fileno(file.get()), &st) != 0 || !S_ISREG(st.st_mode)) {
            result.error = path + (S_ISDIR(st.st_mode) ? " is a directory, not a file" : " is not a regular file");
            return result;
        }
    }
    // The reader uses the open file or the mapped bytes, so both must outlive it; file is declared
    // earlier and closes after the reader is gone.
    PcapReader reader = mapped ? PcapReader(mapped->bytes()) : PcapReader(file.get());
    if (!reader.open()) {
        result.error = path + ": " + reader.error();
        return result;
    }
    result.opened = true;
    result.snapshot = reader.snapshot();
    if (onOpened) onOpened(reader);
    CaptureRecord record;
    PcapReader::Result r;
    while ((r = reader.next(record)) == PcapReader::Result::Record) onRecord(record);
    result.frames = reader.records();
    result.overSnapshot = reader.overSnapshot();
    result.fractionsCarried = reader.fractionsCarried();
    result.otherLinkFrames = reader.otherLinkFrames();
    // Records before the damage have already been handed on, so a caller can get frames and an
    // error together, with opened still true.
    if (r != PcapReader::Result::End) {
        result.truncated = true;
        result.error = path + ": " + reader.stopText();
    }
    return result;
}

PcapReadResult readPcapFile(const std::string& path, const FrameCallback& onFrame,
                            const std::function<void()>& onOpened) {
    std::uint64_t cut = 0;
    std::uint32_t snapshot = 0;
    PcapReadResult result = readPcapRecords(
        path,
        [&](const CaptureRecord& record) {
            // The snapshot cut comes first, and only frames still too long count in cut. With a
            // snapshot of 96, a 2000-byte frame becomes 96 bytes and is not counted; with 65535 it
            // becomes 1514 and is.
            std::span<const std::uint8_t> frame = record.frame;
            // As libpcap reads such a record: no more than the file's snapshot length.
            if (snapshot && frame.size() > snapshot) frame = frame.first(snapshot);
            if (frame.size() > kMaxFrameLength) {
                frame = frame.first(kMaxFrameLength);
                ++cut;
            }
            onFrame(localPacketTimeAt(record.time.seconds, static_cast<int>(record.time.nanoseconds / 1'000'000)), frame);
        },
        [&](const PcapReader& reader) {
            // Runs before the first record, so the record callback above already sees the value; 0
            // turns the snapshot cut off.
            snapshot = reader.kind() == CaptureFileKind::Pcap ? reader.snapshot() : 0;
            if (onOpened) onOpened();
        });
    result.cut = cut;
    result.overSnapshotCut = true;
    return result;
}

// The result of close is lost here, so a caller who needs to know whether the file is complete
// must call close first.
PcapWriter::~PcapWriter() { close(); }

bool PcapWriter::open(const std::string& path, PcapFormat format) { return open(OutputTarget{path, path}, format); }

bool PcapWriter::open(const OutputTarget& target, PcapFormat format, bool nanosecond, std::uint32_t snapshot) {
    close();
    // Cleared after close, which may have set an error for the previous file.
    error_.clear();
    cut_ = 0;
    file_ = openOutput(target);
    if (!file_) {
        error_ = "cannot create " + target.writeTo + ": " + std::strerror(errno);
        return false;
    }
    writer_.begin(file_, format == PcapFormat::PcapNg ? CaptureFileKind::PcapNg : CaptureFileKind::Pcap, nanosecond,
                  snapshot);
    return true;  // a failed header shows at close, as any other failed write
}

void PcapWriter::write(const PacketTime& time, std::span<const std::uint8_t> frame) {
    if (!file_) return;
    thread_local EpochCache cache;
    CaptureRecord record;
    // Taken before the cut, so a 2000-byte frame is written with 1514 bytes and an original length
    // of 2000.
    record.originalLength = static_cast<std::uint32_t>(frame.size());
    if (frame.size() > kMaxFrameLength) {
        frame = frame.first(kMaxFrameLength);
        ++cut_;
    }
    record.frame = frame;
    // A millisecond above 999 (kept by a session file) carries into the seconds.
    record.time.seconds = cache.of(time) + time.millisecond / 1000;
    // For a millisecond value of 1500, the line above adds one second and this leaves 500,000,000
    // nanoseconds.
    record.time.nanoseconds = static_cast<std::uint32_t>(time.millisecond % 1000) * 1'000'000u;
    writer_.write(record);
}

void PcapWriter::write(const CaptureRecord& record) {
    if (file_) writer_.write(record);
}

bool PcapWriter::flush() { return !file_ || writer_.finish(); }

bool PcapWriter::close() {
    if (!file_) return true;
    bool ok = writer_.finish();
    // fclose stands before the && so that the file is closed even when finish failed.
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    if (!ok && error_.empty()) error_ = "error writing the capture file";
    return ok;
}

}  // namespace corvane

#pragma once
// pcap and pcapng files by name: the core's reader (files/pcap_reader) over a mapping of the file
// where one can be had, else over the open file, and its writer (files/pcap_writer). Only Ethernet
// captures are read. Readers that hand on the program's local times (readPcapFile) convert the
// files' UTC times to local time with milliseconds and cut frames longer than 1514 bytes to 1514,
// counting them; readPcapRecords hands on each record as the file holds it.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "records/packet_time.h"
#include "files/output_file.h"
#include "files/pcap_reader.h"
#include "files/pcap_writer.h"

namespace corvane {

class FileBytes;

struct PcapReadResult {
    bool opened = false;        // false: nothing was read; error says why
    bool truncated = false;     // the file ended inside a record, or a record was damaged
    std::uint64_t frames = 0;   // records handed on
    std::uint64_t cut = 0;      // of them, cut to 1514 bytes
    std::uint32_t snapshot = 0;      // the file's snapshot length
    std::uint64_t overSnapshot = 0;  // of them, holding more bytes than the file's snapshot length
                                     // (readPcapFile and imports hand on only the first
                                     // snapshot-length bytes; readPcapRecords all of them)
    bool overSnapshotCut = false;    // those records were cut to the snapshot length
    std::uint64_t fractionsCarried = 0;  // fractions of a whole second or more, carried over
    std::uint64_t otherLinkFrames = 0;  // pcapng frames of non-Ethernet interfaces, skipped
    std::uint64_t shortFrames = 0;      // set by importers: frames too short to become rows
    std::string error;
};

using FrameCallback = std::function<void(const PacketTime&, std::span<const std::uint8_t>)>;
using RecordCallback = std::function<void(const CaptureRecord&)>;

// Hands every record read whole to onFrame, in file order; onOpened (when given) runs once the
// file has been opened and its link type accepted, before the first record. The path is opened as
// a plain file (no "-" for standard input).
PcapReadResult readPcapFile(const std::string& path, const FrameCallback& onFrame,
                            const std::function<void()>& onOpened = {});

// The same with each record as the file holds it (UTC time, original length, every byte).
// onOpened receives the reader (its kind, time precision and snapshot length). With mapped, the
// records' frames point into those bytes (the file's own) rather than into a buffer.
PcapReadResult readPcapRecords(const std::string& path, const RecordCallback& onRecord,
                               const std::function<void(const PcapReader&)>& onOpened = {},
                               const std::shared_ptr<const FileBytes>& mapped = nullptr);

enum class PcapFormat { Pcap, PcapNg };

// Writes pcap or pcapng records to a file; close() reports whether every byte reached it.
class PcapWriter {
public:
    PcapWriter() = default;
    ~PcapWriter();
    PcapWriter(const PcapWriter&) = delete;
    PcapWriter& operator=(const PcapWriter&) = delete;

    // Creates path (replacing it) with the file's header: microsecond times and a snapshot
    // length of 1514, or as given. False with error set on failure.
    bool open(const std::string& path, PcapFormat format = PcapFormat::Pcap);
    // The same for where an output target's bytes go (openOutput: NAME.part made new).
    bool open(const OutputTarget& target, PcapFormat format = PcapFormat::Pcap, bool nanosecond = false,
              std::uint32_t snapshot = 1514);
    // A frame with the program's local time; frames longer than 1514 bytes are cut (their
    // original length kept) and counted in cut().
    void write(const PacketTime& time, std::span<const std::uint8_t> frame);
    // A record as another file held it: its time, original length and every byte.
    void write(const CaptureRecord& record);
    // Pushes what was written to the file; false when a write failed.
    bool flush();
    bool close();
    std::uint64_t cut() const { return cut_; }
    // Frames whose time the file cannot hold (set to the nearest it can), and nanosecond times
    // cut to microseconds.
    std::uint64_t timesOutOfRange() const { return writer_.timesOutOfRange(); }
    std::uint64_t timesCutToMicroseconds() const { return writer_.timesCutToMicroseconds(); }
    const std::string& error() const { return error_; }

private:
    std::FILE* file_ = nullptr;
    PcapRecordWriter writer_;
    std::uint64_t cut_ = 0;
    std::string error_;
};

}  // namespace corvane

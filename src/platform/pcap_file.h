#pragma once
// pcap and pcapng interchange: both are read through libpcap's savefile functions, pcap is written
// through them and pcapng by our own writer. Only the Ethernet link type is taken. Frames longer
// than 1514 bytes are cut to 1514 and counted. Time stamps are converted between the files' UTC seconds and microseconds and
// the program's local time with milliseconds; classic pcap seconds are unsigned (up to 2106), and
// a microsecond field of a million or more carries into the seconds.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <span>
#include <string>

#include "capture/packet_time.h"
#include "files/output_file.h"

namespace corvane {

struct PcapReadResult {
    bool opened = false;        // false: nothing was read; error says why
    bool truncated = false;     // the file ended inside a record, or a record was damaged
    std::uint64_t frames = 0;   // records handed on
    std::uint64_t cut = 0;      // of them, cut to 1514 bytes
    std::uint32_t snapshot = 0;      // the file's snapshot length
    std::uint64_t overSnapshot = 0;  // of them, holding more bytes than the file's snapshot length
                                     // (libpcap hands on only the first snapshot-length bytes)
    std::string error;
};

using FrameCallback = std::function<void(const PacketTime&, std::span<const std::uint8_t>)>;

// Hands every record read whole to onFrame, in file order; onOpened (when given) runs once the
// file has been opened and its link type accepted, before the first record. The path is opened as
// a plain file (no "-" for standard input).
PcapReadResult readPcapFile(const std::string& path, const FrameCallback& onFrame,
                            const std::function<void()>& onOpened = {});

enum class PcapFormat { Pcap, PcapNg };

// Writes pcap or pcapng records to a file; close() reports whether every byte reached it. pcapng
// is written here (libpcap cannot): a section header, one Ethernet interface with the snapshot
// length 1514, and an enhanced packet block per frame with microsecond times.
class PcapWriter {
public:
    PcapWriter() = default;
    ~PcapWriter();
    PcapWriter(const PcapWriter&) = delete;
    PcapWriter& operator=(const PcapWriter&) = delete;

    // Creates path (replacing it) with the file's header. False with error set on failure.
    bool open(const std::string& path, PcapFormat format = PcapFormat::Pcap);
    // The same for where an output target's bytes go (openOutput: NAME.part made new).
    bool open(const OutputTarget& target, PcapFormat format = PcapFormat::Pcap);
    // Frames longer than 1514 bytes are cut and counted in cut().
    void write(const PacketTime& time, std::span<const std::uint8_t> frame);
    // Pushes what was written to the file; false when a write failed.
    bool flush();
    bool close();
    std::uint64_t cut() const { return cut_; }
    const std::string& error() const { return error_; }

private:
    void* pcap_ = nullptr;    // pcap_t
    void* dumper_ = nullptr;  // pcap_dumper_t
    std::FILE* file_ = nullptr;  // the pcapng file
    bool failed_ = false;        // a pcapng write failed
    std::string block_;          // one pcapng block, built before it is written
    std::uint64_t cut_ = 0;
    std::string error_;
};

}  // namespace corvane

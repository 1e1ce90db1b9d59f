#pragma once
// Writes classic pcap and pcapng files of Ethernet frames to an open file, keeping each frame's
// UTC time (in microseconds, or in nanoseconds when asked) and its original length. pcap holds
// seconds from 1970 to 2106 and pcapng any time from 1970 on; a time outside what the file holds
// is set to the nearest end it can hold and counted, so the caller can say so.
//
// Records are gathered and handed to the stream in writes of up to 256 KiB: a live capture writes
// hundreds of thousands of small records a second, and a file system takes large writes at a
// fraction of the cost of page-sized ones. finish() pushes what was gathered: call it before the
// stream is closed.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "files/capture_format.h"
#include "files/pcap_reader.h"

namespace corvane {

class PcapRecordWriter {
public:
    // Writes the file header (pcapng: a section header and one Ethernet interface, with a
    // nanosecond resolution when nanosecond is set). snapshot is the snapshot length given in
    // the header (0: 262144); should a longer frame follow, finish() enlarges it where the file
    // can be rewritten. kind is Pcap or PcapNg. False when the header could not be written.
    bool begin(std::FILE* out, CaptureFileKind kind, bool nanosecond, std::uint32_t snapshot);
    // Gathers the record; false once a write to the stream has failed (and from then on).
    bool write(const CaptureRecord& record);
    // Pushes everything gathered to the file; false when any write failed. The file stays open.
    bool finish();

    // Frames whose time lay outside what the file can hold.
    std::uint64_t timesOutOfRange() const { return outOfRange_; }
    // Frames whose time had nanoseconds that a microsecond file cannot hold (they were cut).
    std::uint64_t timesCutToMicroseconds() const { return cutToMicro_; }

private:
    // Appends n bytes to what is gathered, handing it to the stream first when it has no room.
    void put(const void* bytes, std::size_t n);
    // Hands what is gathered to the stream.
    void drain();

    std::FILE* out_ = nullptr;
    CaptureFileKind kind_ = CaptureFileKind::Pcap;
    bool nanosecond_ = false;
    bool failed_ = false;
    std::uint32_t snapshot_ = 0;
    std::uint32_t longest_ = 0;
    std::uint64_t outOfRange_ = 0;
    std::uint64_t cutToMicro_ = 0;
    std::unique_ptr<std::uint8_t[]> gathered_;
    std::size_t used_ = 0;
};

}  // namespace corvane

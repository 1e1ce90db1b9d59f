#pragma once
// Reads classic pcap files (either byte order, microsecond or nanosecond times, and the variant
// with 24-byte record headers) and pcapng files (sections in either byte order, interfaces with
// their own time resolutions and offsets, enhanced, simple and old-style packet blocks), from a
// whole file's bytes in memory or from an open file through a buffer. Only Ethernet frames are
// taken. Every field is read through bounds checks: a damaged file stops the reading at the
// damaged record with where and why, and what was read before it stays good.
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "capture/utc_time.h"
#include "files/capture_format.h"

namespace corvane {

// One frame as a pcap or pcapng file holds it.
struct CaptureRecord {
    UtcTime time;
    std::uint32_t originalLength = 0;  // the frame's length on the wire; the file may hold fewer bytes
    std::span<const std::uint8_t> frame;
};

class PcapReader {
public:
    enum class Result { Record, End, Damaged, ReadError };

    explicit PcapReader(std::FILE* file);
    // Frames then point into bytes, and stay valid for as long as bytes do.
    explicit PcapReader(std::span<const std::uint8_t> bytes);

    // Reads the file header (of pcapng, up to its first interface). False with error() set when
    // the file is neither pcap nor pcapng, is cut inside its header, or is not an Ethernet capture.
    bool open();
    // On Record, record holds the next frame; its bytes stay valid until the next call (or, over
    // bytes in memory, as long as they do).
    Result next(CaptureRecord& record);

    CaptureFileKind kind() const { return kind_; }
    // The file's times are finer than microseconds (a nanosecond pcap file, or a pcapng
    // interface with a finer resolution).
    bool nanosecond() const { return nanosecond_; }
    // The snapshot length of the file (of pcapng: of its first interface); 0 when none is given.
    std::uint32_t snapshot() const { return snapshot_; }
    // Where the next record starts; after a stop, where the record that stopped reading starts.
    std::uint64_t offset() const { return offset_; }
    std::uint64_t records() const { return records_; }
    // Classic records holding more bytes than the file's snapshot length (handed on whole; some
    // readers of such files take only the snapshot length).
    std::uint64_t overSnapshot() const { return overSnapshot_; }
    // Classic records whose fraction of a second was a whole second or more (carried into the
    // seconds).
    std::uint64_t fractionsCarried() const { return fractionsCarried_; }
    // pcapng frames of interfaces of another link type than Ethernet, which are skipped.
    std::uint64_t otherLinkFrames() const { return otherLinkFrames_; }
    // Why open() failed, or why reading stopped (after Damaged or ReadError).
    const std::string& error() const { return error_; }
    // "Reading stopped at byte 2060, after 12 whole records: the file ends inside a record"
    std::string stopText() const;

private:
    struct Interface {
        std::uint16_t linkType = 0;
        std::uint32_t snapshot = 0;
        bool binary = false;     // resolution 2^-exponent, else 10^-exponent seconds
        std::uint8_t exponent = 6;
        std::int64_t offsetSeconds = 0;
    };

    bool fill(std::size_t need) { return end_ - begin_ >= need || refill(need); }
    bool refill(std::size_t need);
    void consume(std::size_t n);
    std::uint16_t u16(std::size_t at) const;
    std::uint32_t u32(std::size_t at) const;
    Result damaged(std::string why);
    Result shortRead(const char* why);
    bool openClassic();
    bool openPcapng();
    Result nextClassic(CaptureRecord& record);
    Result nextPcapng(CaptureRecord& record);
    // Reads one pcapng block into place; Record when a whole block is buffered at begin_.
    Result readBlock(std::uint32_t& type, std::uint32_t& length);
    bool readSectionHeader(std::uint32_t length);
    bool readInterface(std::uint32_t length);
    UtcTime pcapngTime(const Interface& in, std::uint64_t stamp) const;

    std::FILE* file_;
    std::vector<std::uint8_t> buffer_;
    const std::uint8_t* data_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
    bool readError_ = false;
    std::size_t prefetched_ = 0;  // bytes in memory asked into the cache so far

    CaptureFileKind kind_ = CaptureFileKind::Session;
    bool bigEndian_ = false;
    bool nanosecond_ = false;
    std::size_t recordHeader_ = 16;  // classic: 16, or 24 in the variant
    std::uint32_t snapshot_ = 0;
    std::vector<Interface> interfaces_;

    std::uint64_t offset_ = 0;
    std::uint64_t records_ = 0;
    std::uint64_t overSnapshot_ = 0;
    std::uint64_t otherLinkFrames_ = 0;
    std::uint64_t fractionsCarried_ = 0;
    std::string error_;
};

// "link type 101 (RAW) is not supported; only Ethernet captures can be read", with the number
// as the file gives it.
std::string unsupportedLinkTypeText(std::uint32_t linkType);

}  // namespace corvane

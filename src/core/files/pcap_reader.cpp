/*
 * Reads Ethernet frames one at a time from pcap and pcapng captures, either from a stream through
 * a buffer that grows or straight from bytes in memory. open() recognises the format and checks
 * its header and link type, then next() hands out records until the end or the first failure.
 * Offsets count from begin_, and a record or block is consumed only after it has been checked, so
 * offset_ stays at the start of whatever could not be read. A text in error_ makes later calls to
 * next() fail again. Frames are views of the reader's data, not copies.
 */
#include "files/pcap_reader.h"

#include <cerrno>
#include <cstring>
#include <limits>

namespace corvane {

namespace {
constexpr std::size_t kReadChunk = 1 << 20;
constexpr std::uint32_t kEthernet = 1;
// Larger records or blocks are damage, not frames: no link type allows frames near this size.
constexpr std::uint32_t kMaxClassicRecord = 262144;
// Also bounds how far a block's length field can make the buffer grow: 16 << 20 is 16777216 bytes.
constexpr std::uint32_t kMaxBlock = 16u << 20;

constexpr std::uint32_t kSectionHeader = 0x0A0D0D0A;
constexpr std::uint32_t kInterfaceBlock = 1;
constexpr std::uint32_t kOldPacketBlock = 2;
constexpr std::uint32_t kSimplePacketBlock = 3;
constexpr std::uint32_t kEnhancedPacketBlock = 6;
constexpr std::uint32_t kByteOrderMagic = 0x1A2B3C4D;

// Reverses the four bytes: 0xD4C3B2A1 becomes 0xA1B2C3D4.
std::uint32_t swap32(std::uint32_t v) {
    return (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
}

// Names serve the error text alone; for a number not listed here the text shows just the number.
const char* linkTypeName(std::uint32_t linkType) {
    switch (linkType) {
        case 0: return "NULL";
        case 1: return "EN10MB";
        case 6: return "IEEE802";
        case 9: return "PPP";
        case 10: return "FDDI";
        case 101: return "RAW";
        case 104: return "C_HDLC";
        case 105: return "IEEE802_11";
        case 108: return "LOOP";
        case 113: return "LINUX_SLL";
        case 127: return "IEEE802_11_RADIO";
        case 228: return "IPV4";
        case 229: return "IPV6";
        case 276: return "LINUX_SLL2";
        default: return nullptr;
    }
}
}  // namespace

std::string unsupportedLinkTypeText(std::uint32_t linkType) {
    std::string text = "link type " + std::to_string(linkType);
    if (const char* name = linkTypeName(linkType)) text += std::string(" (") + name + ")";
    return text + " is not supported; only Ethernet captures can be read";
}

PcapReader::PcapReader(std::FILE* file) : file_(file), buffer_(kReadChunk), data_(buffer_.data()) {}

// The bytes are not copied, so they must outlive the reader. All of them count as read from the
// start, which is why refill has nothing to add.
PcapReader::PcapReader(std::span<const std::uint8_t> bytes)
    : file_(nullptr), data_(bytes.data()), end_(bytes.size()), eof_(true) {}

// Makes at least `need` unread bytes available from begin_. The move and the resize both disturb
// bytes handed out earlier, so a frame taken from a stream is good only until the next call to
// next().
bool PcapReader::refill(std::size_t need) {
    if (file_ == nullptr) return false;
    // Unread bytes go to the front to make room: with begin_ at 1000000 and end_ at 1048576, 48576
    // bytes are moved and 1000000 become free.
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    if (buffer_.size() < need) {
        buffer_.resize(need);
        // Resizing may move the storage, and all field reads go through data_.
        data_ = buffer_.data();
    }
    while (!eof_ && end_ < need) {
        const std::size_t room = buffer_.size() - end_;
        // Cleared so that a code left by some earlier call is not reported as the cause of this
        // read's failure.
        errno = 0;
        const std::size_t got = std::fread(buffer_.data() + end_, 1, room, file_);
        end_ += got;
        // fread comes back short only at the end of the file or on an error; ferror tells the two
        // apart.
        if (got < room) {
            eof_ = true;
            if (std::ferror(file_)) {
                readError_ = true;
                error_ = std::string("a read error (") + (errno ? std::strerror(errno) : "read error") + ")";
            }
        }
    }
    return end_ - begin_ >= need;
}

void PcapReader::consume(std::size_t n) {
    begin_ += n;
    // begin_ goes back to 0 when the buffer is compacted, while offset_ keeps counting from the
    // start of the input for stopText.
    offset_ += n;
    if (file_ != nullptr) return;
    // Each record's place depends on the length before it, so the processor cannot run ahead by
    // itself: without this every record header of a mapped file is a wait on memory.
    constexpr std::size_t kAhead = 4096, kLine = 64;
    // The window ends 4096 bytes past the next record, or at the end of the data when less is
    // left: begin_ at 10000 in a large file gives 14096.
    const std::size_t until = end_ - begin_ > kAhead ? begin_ + kAhead : end_;
    // A record longer than the window leaves the mark behind begin_; lines already passed are not
    // worth fetching.
    if (prefetched_ < begin_) prefetched_ = begin_;
    for (; prefetched_ < until; prefetched_ += kLine) {
#if defined(__GNUC__)
        __builtin_prefetch(data_ + prefetched_);
#endif
    }
}

// `at` counts from begin_ and is not checked here: the caller must have made the bytes available
// with fill first. The same holds for u32.
std::uint16_t PcapReader::u16(std::size_t at) const {
    const std::uint8_t* p = data_ + begin_ + at;
    return bigEndian_ ? static_cast<std::uint16_t>(p[0] << 8 | p[1]) : static_cast<std::uint16_t>(p[1] << 8 | p[0]);
}

std::uint32_t PcapReader::u32(std::size_t at) const {
    const std::uint8_t* p = data_ + begin_ + at;
    const std::uint32_t le = std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
                             std::uint32_t{p[3]} << 24;
    return bigEndian_ ? swap32(le) : le;
}

PcapReader::Result PcapReader::damaged(std::string why) {
    error_ = std::move(why);
    return Result::Damaged;
}

// Too few bytes can mean a truncated file or a failed read. After a failed read, the text set by
// refill is kept instead of `why`.
PcapReader::Result PcapReader::shortRead(const char* why) {
    if (readError_) return Result::ReadError;  // error_ says which
    return damaged(why);
}

// For a pcap file cut inside its first record this gives "Reading stopped at byte 24, after 0
// whole records: the file ends inside a record".
std::string PcapReader::stopText() const {
    return "Reading stopped at byte " + std::to_string(offset_) + ", after " + std::to_string(records_) +
           (records_ == 1 ? " whole record: " : " whole records: ") + error_;
}

bool PcapReader::open() {
    if (!fill(4)) {
        error_ = readError_ ? error_ : "not a pcap or pcapng file (it is shorter than any file header)";
        return false;
    }
    kind_ = sniffCaptureFileKind({data_ + begin_, 4});
    if (kind_ == CaptureFileKind::Pcap) return openClassic();
    if (kind_ == CaptureFileKind::PcapNg) return openPcapng();
    error_ = "not a pcap or pcapng file (no pcap or pcapng magic number at its start)";
    return false;
}

bool PcapReader::openClassic() {
    if (!fill(24)) {
        error_ = readError_ ? error_ : "not a whole pcap file: it ends inside its 24-byte header";
        return false;
    }
    const std::uint32_t magic = u32(0);
    // These are the three known magics with their bytes reversed. The flag must be set before the
    // other header fields are read, since u32 swaps according to it.
    bigEndian_ = magic == 0xD4C3B2A1 || magic == 0x4D3CB2A1 || magic == 0x34CDB2A1;
    const std::uint32_t own = bigEndian_ ? swap32(magic) : magic;
    nanosecond_ = own == 0xA1B23C4D;
    // The variant with magic 0xA1B2CD34 has 8 more bytes in its record header. The first 16 are
    // laid out as usual, so nextClassic reads the same fields and just skips further.
    recordHeader_ = own == 0xA1B2CD34 ? 24 : 16;
    snapshot_ = u32(16);
    // The link type is the low 26 bits; the bits above say whether frames end in a checksum.
    const std::uint32_t linkType = u32(20) & 0x03FFFFFF;
    if (linkType != kEthernet) {
        error_ = unsupportedLinkTypeText(linkType);
        return false;
    }
    consume(24);
    return true;
}

bool PcapReader::openPcapng() {
    std::uint32_t type = 0, length = 0;
    const Result r = readBlock(type, length);
    if (r != Result::Record) {
        error_ = "not a whole pcapng file: " + error_;
        return false;
    }
    if (!readSectionHeader(length)) return false;
    consume(length);
    // The frames' link type is their interface's: the first interface decides whether the file
    // can be read at all. Blocks before it (name resolution, comments) are passed over.
    for (;;) {
        if (!fill(1)) return true;  // no interface and no frame: an empty capture
        const Result block = readBlock(type, length);
        if (block != Result::Record) {
            // Damage is left for next() to report with its place (a read error is kept as it is).
            if (block == Result::Damaged) error_.clear();
            // The block has not been consumed, so next() reads it again and finds the same damage,
            // with offset_ at its start.
            return true;
        }
        if (type == kInterfaceBlock) {
            if (!readInterface(length)) return false;
            const Interface& first = interfaces_.front();
            if (first.linkType != kEthernet) {
                error_ = unsupportedLinkTypeText(first.linkType);
                return false;
            }
            snapshot_ = first.snapshot;
            consume(length);
            return true;
        }
        if (type == kEnhancedPacketBlock || type == kSimplePacketBlock || type == kOldPacketBlock ||
            type == kSectionHeader)
            return true;  // next() takes it (and finds a frame without an interface damaged)
        consume(length);
    }
}

// Checks the block at begin_ and brings it whole into the buffer without consuming it. The length
// covers the whole block, framing included.
PcapReader::Result PcapReader::readBlock(std::uint32_t& type, std::uint32_t& length) {
    if (!fill(8)) return shortRead("the file ends inside a block");
    std::uint32_t rawType;
    // The type is compared before any byte order is applied: the section header's bytes 0A 0D 0D
    // 0A read the same both ways, so it is found even where the order changes.
    std::memcpy(&rawType, data_ + begin_, 4);
    if (rawType == kSectionHeader) {
        // A section header carries the byte order of everything up to the next one.
        if (!fill(12)) return shortRead("the file ends inside a section header");
        const std::uint8_t* p = data_ + begin_ + 8;
        // Put together by hand because u32 would still use the byte order of the section before.
        const std::uint32_t le = std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
                                 std::uint32_t{p[3]} << 24;
        if (le == kByteOrderMagic) bigEndian_ = false;
        else if (le == swap32(kByteOrderMagic)) bigEndian_ = true;
        else return damaged("a section header without a byte-order magic number");
    }
    type = u32(0);
    length = u32(4);
    // 12 bytes are the type, the length and the length repeated at the end; blocks are padded to a
    // multiple of 4.
    if (length < 12 || length % 4 != 0) return damaged("a block with a bad length (" + std::to_string(length) + ")");
    // Tested before the fill below, which would otherwise grow the buffer to whatever a damaged
    // length says.
    if (length > kMaxBlock) return damaged("a block of " + std::to_string(length) + " bytes, more than 16 MiB");
    if (!fill(length)) return shortRead("the file ends inside a block");
    if (u32(length - 4) != length) return damaged("a block whose two length fields differ");
    return Result::Record;
}

bool PcapReader::readSectionHeader(std::uint32_t length) {
    // 28 bytes: type and length (8), byte-order magic (4), version (4), section length (8) and the
    // closing length (4).
    if (length < 28) {
        error_ = "a section header of " + std::to_string(length) + " bytes, too short";
        return false;
    }
    const std::uint16_t major = u16(12);
    if (major != 1) {
        error_ = "pcapng version " + std::to_string(major) + "." + std::to_string(u16(14)) + " is not supported";
        return false;
    }
    // Interface numbers start again at 0 in a new section, so the old descriptions must not answer
    // for its packets.
    interfaces_.clear();
    return true;
}

bool PcapReader::readInterface(std::uint32_t length) {
    if (length < 20) {
        error_ = "an interface block of " + std::to_string(length) + " bytes, too short";
        return false;
    }
    Interface in;
    in.linkType = u16(8);
    in.snapshot = u32(12);
    // Options: code, length, value padded to 32 bits, up to the end-of-options code or the
    // block's trailing length.
    for (std::size_t at = 16; at + 4 <= length - 4;) {
        const std::uint16_t code = u16(at);
        const std::uint16_t size = u16(at + 2);
        if (code == 0) break;
        const std::size_t value = at + 4;
        if (value + size > length - 4) break;  // an option running past the block: ignore the rest
        // Option 9 is the time resolution. The top bit selects powers of two: 0x06 means units of
        // 10^-6 s, 0x8A units of 2^-10 s.
        if (code == 9 && size >= 1) {
            const std::uint8_t v = data_[begin_ + value];
            in.binary = (v & 0x80) != 0;
            in.exponent = v & 0x7F;
            // Past these limits pcapngTime could not work in 64 bits: 10^19 still fits and 10^20
            // does not, and a shift by 64 is undefined.
            if ((in.binary && in.exponent > 63) || (!in.binary && in.exponent > 19)) {
                error_ = "an interface whose time resolution cannot be used";
                return false;
            }
        } else if (code == 14 && size >= 8) {
            const std::uint64_t hi = u32(value), lo = u32(value + 4);
            // Option 14 is a signed 64-bit number of seconds. u32 has put the bytes of each half
            // in order, but which half comes first also depends on the byte order.
            const std::uint64_t v = bigEndian_ ? (hi << 32 | lo) : (lo << 32 | hi);
            in.offsetSeconds = static_cast<std::int64_t>(v);
        }
        // Values are padded to 4 bytes: a size of 1 moves on by 4, a size of 8 by 8.
        at = value + (size + 3u) / 4 * 4;
    }
    // Finer than a microsecond: 2^19 is 524288, still below a million, and 2^20 is 1048576, above
    // it.
    const bool finer = in.binary ? in.exponent > 19 : in.exponent > 6;
    // The first interface of a section decides, as the list is emptied at a section header.
    if (interfaces_.empty()) nanosecond_ = finer;
    interfaces_.push_back(in);
    return true;
}

// Splits a count of the interface's time units into seconds and nanoseconds. With exponent 6, a
// stamp of 1500000 gives 1 s and a rest of 500000, times 1000 is 500000000 ns. In binary with
// exponent 10, 1536 gives 1 s and a rest of 512, again 500000000 ns.
UtcTime PcapReader::pcapngTime(const Interface& in, std::uint64_t stamp) const {
    std::uint64_t seconds, nanoseconds;
    if (in.binary) {
        seconds = in.exponent ? stamp >> in.exponent : stamp;
        const std::uint64_t rest = in.exponent ? stamp & ((std::uint64_t{1} << in.exponent) - 1) : 0;
        // The rest can have up to 63 bits, so its product with 10^9 needs the 128-bit type.
        nanoseconds = static_cast<std::uint64_t>((static_cast<unsigned __int128>(rest) * 1'000'000'000u) >> in.exponent);
    } else {
        std::uint64_t units = 1;
        for (int i = 0; i < in.exponent; ++i) units *= 10;
        seconds = stamp / units;
        const std::uint64_t rest = stamp % units;
        if (in.exponent <= 9) {
            std::uint64_t scale = 1;
            for (int i = in.exponent; i < 9; ++i) scale *= 10;
            nanoseconds = rest * scale;
        } else {
            std::uint64_t scale = 1;
            for (int i = 9; i < in.exponent; ++i) scale *= 10;
            // Digits below a nanosecond are dropped: with exponent 12 a rest of 1500 becomes 1.
            nanoseconds = rest / scale;
        }
    }
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    UtcTime t;
    t.seconds = static_cast<std::int64_t>(seconds > kMax ? kMax : seconds);
    // The offset moves the whole time; a sum past the ends of the field is held at them.
    if (in.offsetSeconds > 0 && t.seconds > std::numeric_limits<std::int64_t>::max() - in.offsetSeconds)
        t.seconds = std::numeric_limits<std::int64_t>::max();
    else
        t.seconds += in.offsetSeconds;
    t.nanoseconds = static_cast<std::uint32_t>(nanoseconds);
    return t;
}

PcapReader::Result PcapReader::next(CaptureRecord& record) {
    // Once a failure is recorded, nothing more is read and the same result comes back, so the
    // place and text in stopText do not change.
    if (!error_.empty()) return readError_ ? Result::ReadError : Result::Damaged;
    const Result r = kind_ == CaptureFileKind::PcapNg ? nextPcapng(record) : nextClassic(record);
    if (r == Result::Record) ++records_;
    return r;
}

PcapReader::Result PcapReader::nextClassic(CaptureRecord& record) {
    // Not one byte left is a proper end of the file; one byte or more without a whole header is
    // damage.
    if (!fill(1)) return readError_ ? Result::ReadError : Result::End;
    if (!fill(recordHeader_)) return shortRead("the file ends inside a record");
    const std::uint32_t seconds = u32(0);
    const std::uint32_t fraction = u32(4);
    const std::uint32_t caplen = u32(8);
    const std::uint32_t length = u32(12);
    if (caplen > kMaxClassicRecord)
        return damaged("a record of " + std::to_string(caplen) + " bytes, more than " + std::to_string(kMaxClassicRecord));
    // May move the buffer, so the frame's address is taken only after this.
    if (!fill(recordHeader_ + caplen)) return shortRead("the file ends inside a record");
    // Seconds are unsigned (to 2106); a fraction of a whole second or more carries into them.
    const std::uint32_t perSecond = nanosecond_ ? 1'000'000'000u : 1'000'000u;
    // In a microsecond file, 10 s with a fraction of 2500000 becomes 12 s and 500000000 ns, and is
    // counted as carried.
    if (fraction >= perSecond) ++fractionsCarried_;
    record.time.seconds = std::int64_t{seconds} + fraction / perSecond;
    record.time.nanoseconds = (fraction % perSecond) * (nanosecond_ ? 1u : 1000u);
    record.originalLength = length;
    // A frame longer than the file's snapshot length is counted but still delivered; a limit of 0
    // means none.
    if (snapshot_ != 0 && caplen > snapshot_) ++overSnapshot_;
    record.frame = {data_ + begin_ + recordHeader_, caplen};
    consume(recordHeader_ + caplen);
    return Result::Record;
}

PcapReader::Result PcapReader::nextPcapng(CaptureRecord& record) {
    for (;;) {
        if (!fill(1)) return readError_ ? Result::ReadError : Result::End;
        std::uint32_t type = 0, length = 0;
        if (const Result r = readBlock(type, length); r != Result::Record) return r;
        switch (type) {
            case kSectionHeader:
                if (!readSectionHeader(length)) return Result::Damaged;
                break;
            case kInterfaceBlock:
                if (!readInterface(length)) return Result::Damaged;
                break;
            case kEnhancedPacketBlock:
            case kOldPacketBlock:
            case kSimplePacketBlock: {
                const bool simple = type == kSimplePacketBlock;
                // Bytes before the frame: type, length and original length for a simple block
                // (12), or type, length and 20 bytes of fields for the others (28).
                const std::size_t head = simple ? 12 : 28;
                if (length < head + 4) return damaged("a packet block of " + std::to_string(length) + " bytes, too short");
                std::uint32_t id = 0, caplen = 0, original = 0;
                std::uint64_t stamp = 0;
                if (simple) {
                    // A simple block has no interface number, time or captured length: it belongs
                    // to interface 0, and caplen starts from the original length and is cut below.
                    original = u32(8);
                    caplen = original;
                } else if (type == kEnhancedPacketBlock) {
                    id = u32(8);
                    // The high half of the stamp comes first in both byte orders, unlike the
                    // offset option in readInterface.
                    stamp = std::uint64_t{u32(12)} << 32 | u32(16);
                    caplen = u32(20);
                    original = u32(24);
                } else {
                    id = u16(8);
                    stamp = std::uint64_t{u32(12)} << 32 | u32(16);
                    caplen = u32(20);
                    original = u32(24);
                }
                // Also catches a simple block before any interface, since id 0 is not below an
                // empty list's size.
                if (id >= interfaces_.size())
                    return damaged("a packet of interface " + std::to_string(id) + ", which the file never describes");
                const Interface& in = interfaces_[id];
                if (simple) {
                    // The frame fills the block up to its padding; the snapshot length cuts it.
                    const std::uint32_t room = length - 16;
                    if (caplen > room) caplen = room;
                    if (in.snapshot != 0 && caplen > in.snapshot) caplen = in.snapshot;
                } else if (caplen > length - head - 4) {
                    return damaged("a packet block whose frame runs past the block");
                }
                // A file may mix interfaces. Frames of other link types are counted and passed
                // over, and the loop goes on to the next block.
                if (in.linkType != kEthernet) {
                    ++otherLinkFrames_;
                    consume(length);
                    break;
                }
                record.time = simple ? UtcTime{} : pcapngTime(in, stamp);
                record.originalLength = original;
                record.frame = {data_ + begin_ + head, caplen};
                consume(length);
                return Result::Record;
            }
            default:
                break;  // statistics, name resolution, comments, blocks of others: passed over
        }
        // Packet blocks were consumed in their own case; consuming again here would skip the block
        // that follows.
        if (type != kEnhancedPacketBlock && type != kOldPacketBlock && type != kSimplePacketBlock) consume(length);
    }
}

}  // namespace corvane

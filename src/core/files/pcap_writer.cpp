#include "files/pcap_writer.h"

#include <cstring>
#include <limits>

#include "util/byte_reader.h"

namespace corvane {

namespace {
constexpr std::uint32_t kDefaultSnapshot = 262144;
// Where the snapshot length lies: classic pcap's file header, and pcapng's interface block
// behind the 28-byte section header.
constexpr long kClassicSnapshotAt = 16;
constexpr long kPcapngSnapshotAt = 28 + 12;
// What is gathered before it goes to the stream in one write.
constexpr std::size_t kGatherBytes = 256 * 1024;

// The file header's fields.
void le16(std::string& out, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
    out.append(b, 2);
}
void le32(std::string& out, std::uint32_t v) {
    const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
    out.append(b, 4);
}
}  // namespace

bool PcapRecordWriter::begin(std::FILE* out, CaptureFileKind kind, bool nanosecond, std::uint32_t snapshot) {
    out_ = out;
    kind_ = kind;
    nanosecond_ = nanosecond;
    failed_ = false;
    snapshot_ = snapshot ? snapshot : kDefaultSnapshot;
    longest_ = 0;
    outOfRange_ = cutToMicro_ = 0;
    if (!gathered_) gathered_ = std::make_unique_for_overwrite<std::uint8_t[]>(kGatherBytes);
    used_ = 0;
    std::string head;
    if (kind == CaptureFileKind::PcapNg) {
        // Section header: byte-order magic, version 1.0, section length not given.
        le32(head, 0x0A0D0D0A);
        le32(head, 28);
        le32(head, 0x1A2B3C4D);
        le16(head, 1);
        le16(head, 0);
        le32(head, 0xFFFFFFFF);
        le32(head, 0xFFFFFFFF);
        le32(head, 28);
        // One Ethernet interface; without an if_tsresol option its times are microseconds.
        const std::uint32_t length = nanosecond ? 32 : 20;
        le32(head, 1);
        le32(head, length);
        le16(head, 1);
        le16(head, 0);
        le32(head, snapshot_);
        if (nanosecond) {
            le16(head, 9);  // if_tsresol: 10^-9 seconds
            le16(head, 1);
            head += std::string("\x09\0\0\0", 4);
            le32(head, 0);  // end of options
        }
        le32(head, length);
    } else {
        le32(head, nanosecond ? 0xA1B23C4D : 0xA1B2C3D4);
        le16(head, 2);
        le16(head, 4);
        le32(head, 0);
        le32(head, 0);
        le32(head, snapshot_);
        le32(head, 1);
    }
    failed_ = std::fwrite(head.data(), 1, head.size(), out_) != head.size();
    return !failed_;
}

void PcapRecordWriter::drain() {
    if (used_ == 0) return;
    if (!failed_) failed_ = std::fwrite(gathered_.get(), 1, used_, out_) != used_;
    used_ = 0;
}

void PcapRecordWriter::put(const void* bytes, std::size_t n) {
    if (n > kGatherBytes - used_) {
        drain();
        if (n > kGatherBytes) {  // a record larger than the whole buffer goes straight on
            if (!failed_) failed_ = std::fwrite(bytes, 1, n, out_) != n;
            return;
        }
    }
    std::memcpy(gathered_.get() + used_, bytes, n);
    used_ += n;
}

bool PcapRecordWriter::write(const CaptureRecord& record) {
    if (out_ == nullptr || failed_) return false;
    const auto length = static_cast<std::uint32_t>(record.frame.size());
    if (length > longest_) longest_ = length;
    std::int64_t seconds = record.time.seconds;
    std::uint32_t nanoseconds = record.time.nanoseconds % 1'000'000'000u;
    if (!nanosecond_ && nanoseconds % 1000 != 0) ++cutToMicro_;
    const std::uint32_t fraction = nanosecond_ ? nanoseconds : nanoseconds / 1000;
    if (kind_ == CaptureFileKind::PcapNg) {
        // An enhanced packet block on interface 0: a 64-bit count of time units since 1970.
        const std::uint64_t perSecond = nanosecond_ ? 1'000'000'000u : 1'000'000u;
        const std::uint64_t maxSeconds = std::numeric_limits<std::uint64_t>::max() / perSecond - 1;
        std::uint64_t stamp;
        if (seconds < 0) {
            ++outOfRange_;
            stamp = 0;
        } else if (static_cast<std::uint64_t>(seconds) > maxSeconds) {
            ++outOfRange_;
            stamp = maxSeconds * perSecond + (perSecond - 1);
        } else {
            stamp = static_cast<std::uint64_t>(seconds) * perSecond + fraction;
        }
        const std::uint32_t padded = (length + 3) / 4 * 4;
        const std::uint32_t total = 32 + padded;
        std::uint8_t head[28];
        putLe32(head, 6);
        putLe32(head + 4, total);
        putLe32(head + 8, 0);
        putLe32(head + 12, static_cast<std::uint32_t>(stamp >> 32));
        putLe32(head + 16, static_cast<std::uint32_t>(stamp));
        putLe32(head + 20, length);
        putLe32(head + 24, record.originalLength);
        // The padding to a whole word, then the block's length again.
        std::uint8_t tail[8] = {};
        putLe32(tail + (padded - length), total);
        put(head, sizeof head);
        if (length) put(record.frame.data(), length);
        put(tail, padded - length + 4);
        return !failed_;
    }
    std::uint32_t fieldSeconds, fieldFraction = fraction;
    if (seconds < 0) {
        ++outOfRange_;
        fieldSeconds = 0;
        fieldFraction = 0;
    } else if (seconds > 0xFFFFFFFFll) {
        ++outOfRange_;
        fieldSeconds = 0xFFFFFFFFu;
        fieldFraction = nanosecond_ ? 999'999'999u : 999'999u;
    } else {
        fieldSeconds = static_cast<std::uint32_t>(seconds);
    }
    // The 16-byte record header is built where it goes, in front of the frame: this is the path of
    // every frame a live capture writes.
    const std::size_t size = 16 + std::size_t{length};
    if (size > kGatherBytes - used_) drain();
    std::uint8_t header[16];
    std::uint8_t* at = size <= kGatherBytes ? gathered_.get() + used_ : header;
    putLe32(at, fieldSeconds);
    putLe32(at + 4, fieldFraction);
    putLe32(at + 8, length);
    putLe32(at + 12, record.originalLength);
    if (at == header) {  // a record larger than the whole buffer goes straight on
        put(header, sizeof header);
        put(record.frame.data(), length);
        return !failed_;
    }
    if (length) std::memcpy(at + 16, record.frame.data(), length);
    used_ += size;
    return !failed_;
}

bool PcapRecordWriter::finish() {
    if (out_ == nullptr) return true;
    drain();
    if (!failed_ && longest_ > snapshot_) {
        // Readers cut frames to the snapshot length: the header must allow the longest frame.
        // A stream that cannot be rewound (a pipe) keeps the first one.
        const long at = kind_ == CaptureFileKind::PcapNg ? kPcapngSnapshotAt : kClassicSnapshotAt;
        const long end = std::ftell(out_);
        if (end >= 0 && std::fseek(out_, at, SEEK_SET) == 0) {
            std::string v;
            le32(v, longest_);
            failed_ = std::fwrite(v.data(), 1, 4, out_) != 4 || std::fseek(out_, end, SEEK_SET) != 0;
        }
    }
    if (std::fflush(out_) != 0 || std::ferror(out_)) failed_ = true;
    return !failed_;
}

}  // namespace corvane

/*
 * Reads session records one after another, from a stream through a buffer or straight from bytes
 * in memory, and dispatches their frames into the application state. Both sources share the window
 * from begin_ to end_ over data_; only the stream can refill it. An import prefers a mapping of
 * the file and falls back to the stream, and a damaged record ends the reading but keeps the
 * frames before it.
 */
#include "files/session_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "app_state.h"
#include "capture/capture_state.h"
#include "capture/dispatcher.h"
#include "files/file_bytes.h"
#include "util/byte_reader.h"

namespace corvane {

namespace {
constexpr std::size_t kReadChunk = 1 << 20;

// The length field is read as a signed number; valid records carry 0..1514 bytes.
bool validLength(std::int32_t n) { return n >= 0 && n <= static_cast<std::int32_t>(kMaxFrameLength); }
}  // namespace

// The largest valid record is 20 + 1514 = 1534 bytes, far below the buffer's size, so a refill has
// room for it. data_ points into buffer_, which must therefore not be resized.
SessionReader::SessionReader(std::FILE* file)
    : file_(file), buffer_(kReadChunk + 2 * 4096), data_(buffer_.data()) {}

// The whole span counts as already read, so a request beyond it fails without touching a stream.
SessionReader::SessionReader(std::span<const std::uint8_t> bytes)
    : file_(nullptr), data_(bytes.data()), end_(bytes.size()), eof_(true) {}

bool SessionReader::refill(std::size_t need) {
    if (file_ == nullptr) return false;
    // Unread bytes move to the front, which overwrites frames handed out earlier. With begin_ at
    // 0, end_ is also the count of unread bytes and can be compared with need.
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    while (!eof_ && end_ < need) {
        const std::size_t room = buffer_.size() - end_;
        // Cleared so that an error text comes from this read and not from an older failure.
        errno = 0;
        const std::size_t got = std::fread(buffer_.data() + end_, 1, room, file_);
        end_ += got;
        // A short count means end of file or an error, and only ferror tells them apart. Bytes
        // that came before an error still count, so whole records among them are delivered.
        if (got < room) {
            eof_ = true;
            if (std::ferror(file_)) {
                readError_ = true;
                readErrorText_ = errno ? std::strerror(errno) : "read error";
            }
        }
    }
    return end_ - begin_ >= need;
}

void SessionReader::prefetchAhead() {
    // Where each record's place depends on the length before it, the processor cannot run ahead
    // by itself: without this every record header of a mapped file is a wait on memory.
    constexpr std::size_t kAhead = 4096, kLine = 64;
    // prefetched_ carries over between calls, so a line is asked for once. With 120-byte records
    // the first call asks for bytes 0 to 4223, and the second goes on from 4224 with two lines.
    const std::size_t until = end_ - begin_ > kAhead ? begin_ + kAhead : end_;
    for (; prefetched_ < until; prefetched_ += kLine) {
#if defined(__GNUC__)
        __builtin_prefetch(data_ + prefetched_);
#endif
    }
}

// Asks for one byte, then the header, then the whole record: no bytes left is End, 5 left is
// Truncated. Outputs, begin_ and offset_ change only on Record, so after a stop offset_ is where
// the failing record starts.
SessionReader::Result SessionReader::next(PacketTime& time, std::span<const std::uint8_t>& frame) {
    // A read error is what stopped a short record: never taken for the end of the file.
    if (!fill(1)) return readError_ ? Result::ReadError : Result::End;
    if (!fill(kSessionRecordHeader)) return readError_ ? Result::ReadError : Result::Truncated;
    ByteReader header(data_ + begin_, kSessionRecordHeader);
    const auto length = static_cast<std::int32_t>(header.le32(16));
    // Must come before the length is used: 0xFFFFFFFF reads as -1, and a request larger than the
    // buffer would leave refill looping with no room to read into.
    if (!validLength(length)) return Result::BadLength;
    if (!fill(kSessionRecordHeader + static_cast<std::size_t>(length)))
        return readError_ ? Result::ReadError : Result::Truncated;
    // Taken after the last fill, since a refill may move the record within the buffer.
    time = decodePacketTime({data_ + begin_, kPacketTimeSize});
    frame = {data_ + begin_ + kSessionRecordHeader, static_cast<std::size_t>(length)};
    begin_ += kSessionRecordHeader + static_cast<std::size_t>(length);
    if (file_ == nullptr) prefetchAhead();
    offset_ += kSessionRecordHeader + static_cast<std::size_t>(length);
    return Result::Record;
}

std::string sessionStopText(const SessionStop& stop) {
    std::string why;
    switch (stop.reason) {
        case SessionReader::Result::BadLength: why = "a record with a length outside 0..1514"; break;
        case SessionReader::Result::Truncated: why = "the file ends inside a record"; break;
        case SessionReader::Result::ReadError: why = "a read error (" + stop.readErrorText + ")"; break;
        default: why = "the end of the file"; break;
    }
    return "Reading stopped at byte " + std::to_string(stop.offset) + ", after " + std::to_string(stop.records) +
           (stop.records == 1 ? " whole record: " : " whole records: ") + why;
}

// An empty result means a regular file is there, not that it can be opened. importSession asks
// before fopen, as opening a pipe can block until something writes to it.
std::string inputFileProblem(const std::string& path) {
    std::error_code ec;
    const auto st = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(st)) return "cannot open " + path + ": " + (ec ? ec.message() : "no such file");
    if (std::filesystem::is_directory(st)) return path + " is a directory, not a file";
    if (!std::filesystem::is_regular_file(st)) return path + " is not a regular file (a device, pipe or socket is not read)";
    return {};
}

bool importSession(AppState& state, const std::string& path, SessionStop* stopOut, bool filter) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(nullptr, &std::fclose);
    if (inputFileProblem(path).empty()) file.reset(std::fopen(path.c_str(), "rb"));
    if (!file) {
        state.frontEnd->status(0, "Error importing data");
        state.frontEnd->beep();
        return false;
    }
    state.frontEnd->status(0, "Importing data...");
    const std::shared_ptr<const FileBytes> mapped = mapFileBytes(path);
    if (mapped) {
        file.reset();
        // The frames dispatched below point into the mapping, and this function's own share of it
        // ends on return.
        state.packets.holdBytes(mapped, mapped->bytes());
    }
    SessionReader reader = mapped ? SessionReader(mapped->bytes()) : SessionReader(file.get());
    std::uint64_t shortFrames = 0;
    SessionStop stop = readSessionRecords(reader, [&](const PacketTime& time, std::span<const std::uint8_t> frame) {
        // Short frames are counted for the caller but dispatched like the others.
        if (frame.size() < kMinListedFrame) ++shortFrames;
        dispatchFrame(state, time, frame, filter);
        // When filtering, a failed log write ends the import after the current frame; the function
        // still returns true.
        return !(filter && state.log.writeFailed.load());
    });
    stop.shortFrames = shortFrames;
    state.frontEnd->status(0, "Data imported.");
    if (stop.early()) state.frontEnd->status(1, sessionStopText(stop));
    if (stopOut) *stopOut = stop;
    return true;
}

void importSessionBytes(AppState& state, std::span<const std::uint8_t> bytes) {
    state.frontEnd->status(0, "Importing data...");
    SessionReader reader(bytes);
    readSessionRecords(reader, [&](const PacketTime& time, std::span<const std::uint8_t> frame) {
        dispatchFrame(state, time, frame, false);
        return true;
    });
    state.frontEnd->status(0, "Data imported.");
}

}  // namespace corvane

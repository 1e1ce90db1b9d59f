#pragma once
// Session files: session records back to back (16-byte time, 32-bit little-endian length, frame).
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "records/packet_time.h"

namespace corvane {

struct AppState;

inline constexpr std::size_t kSessionRecordHeader = 20;

// Reads session records one at a time from an open file through a large buffer, or from a whole
// file's bytes in memory.
class SessionReader {
public:
    // ReadError: the file could not be read further (an I/O error, a directory); never an end.
    enum class Result { Record, End, BadLength, Truncated, ReadError };

    explicit SessionReader(std::FILE* file);
    // Frames then point into bytes, and stay valid for as long as bytes do.
    explicit SessionReader(std::span<const std::uint8_t> bytes);
    // On Record, time and frame hold the record; frame stays valid until the next call.
    Result next(PacketTime& time, std::span<const std::uint8_t>& frame);
    // Where the next record starts (after a stop: where the record that stopped reading starts).
    std::uint64_t offset() const { return offset_; }
    // The system's text of a read error (after ReadError).
    const std::string& readErrorText() const { return readErrorText_; }

private:
    // True when need bytes are buffered, reading more of the file when it must.
    bool fill(std::size_t need) { return end_ - begin_ >= need || refill(need); }
    bool refill(std::size_t need);
    void prefetchAhead();
    std::FILE* file_;
    std::vector<std::uint8_t> buffer_;
    const std::uint8_t* data_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
    std::size_t prefetched_ = 0;  // bytes of a file in memory asked into the cache so far
    bool readError_ = false;
    std::uint64_t offset_ = 0;
    std::string readErrorText_;
};

// Where and why reading a session file stopped before its end.
struct SessionStop {
    SessionReader::Result reason = SessionReader::Result::End;  // End: the whole file was read
    std::uint64_t records = 0;  // whole records read before the stop
    std::uint64_t offset = 0;   // where the record that stopped reading starts
    std::string readErrorText;  // for ReadError
    std::uint64_t shortFrames = 0;  // set by importSession: records too short to become rows
    bool early() const { return reason != SessionReader::Result::End; }
};
// Reads the rest of the records into onRecord and says where and why reading stopped. onRecord
// returns false to stop after that record; such a stop counts as the end of the file.
template <typename OnRecord>
SessionStop readSessionRecords(SessionReader& reader, OnRecord&& onRecord) {
    SessionStop stop;
    PacketTime time;
    std::span<const std::uint8_t> frame;
    while ((stop.reason = reader.next(time, frame)) == SessionReader::Result::Record) {
        ++stop.records;
        if (!onRecord(time, frame)) {
            stop.reason = SessionReader::Result::End;
            break;
        }
    }
    stop.offset = reader.offset();
    stop.readErrorText = reader.readErrorText();
    return stop;
}
// "Reading stopped at byte 2060, after 12 whole records: the file ends inside a record"
std::string sessionStopText(const SessionStop& stop);

// Empty when path names a regular file that can be read; else why it will not be read ("... is a
// directory"). Devices, pipes and the like could never end or change under the reader, so only
// regular files are read.
std::string inputFileProblem(const std::string& path);

// Import session: dispatches every whole record, then shows "Data imported." (also after a bad
// length, a truncated record or a read error, followed in status part 1 by where and why reading
// stopped; stop, when given, receives the same). With filter on, the records are matched against
// the rules as live frames are, and a log write that failed ends the import at that frame, as it
// ends a capture. False when the file cannot be opened or is not a regular file ("Error importing
// data"). Where the file can be mapped (mapFileBytes), the packet list holds the mapping and the
// rows refer to it rather than copying their frames.
bool importSession(AppState& state, const std::string& path, SessionStop* stop = nullptr, bool filter = false);
// The same over bytes in memory.
void importSessionBytes(AppState& state, std::span<const std::uint8_t> bytes);

}  // namespace corvane

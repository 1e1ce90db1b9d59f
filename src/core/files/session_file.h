#pragma once
// Session files: session records back to back (16-byte time, 32-bit little-endian length, frame).
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "capture/packet_time.h"

namespace corvane {

struct AppState;

inline constexpr std::size_t kSessionRecordHeader = 20;

// Reads session records one at a time from an open file through a large buffer, or from a whole
// file's bytes in memory.
class SessionReader {
public:
    enum class Result { Record, End, BadLength, Truncated };

    explicit SessionReader(std::FILE* file);
    // Frames then point into bytes, and stay valid for as long as bytes do.
    explicit SessionReader(std::span<const std::uint8_t> bytes);
    // On Record, time and frame hold the record; frame stays valid until the next call.
    Result next(PacketTime& time, std::span<const std::uint8_t>& frame);

private:
    bool fill(std::size_t need);
    void prefetchAhead();
    std::FILE* file_;
    std::vector<std::uint8_t> buffer_;
    const std::uint8_t* data_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
    std::size_t prefetched_ = 0;  // bytes of a file in memory asked into the cache so far
};

// Parses one record at the start of bytes: the record's size, or 0 at the end / on a bad record.
std::size_t parseSessionRecord(std::span<const std::uint8_t> bytes, PacketTime& time,
                               std::span<const std::uint8_t>& frame);

// Import session: dispatches every whole record with the filter off, then shows "Data imported."
// (also after a bad length or a truncated record). False when the file cannot be opened ("Error
// importing data"). Where the file can be mapped (mapFileBytes), the packet list holds the mapping
// and the rows refer to it rather than copying their frames.
bool importSession(AppState& state, const std::string& path);
// The same over bytes in memory.
void importSessionBytes(AppState& state, std::span<const std::uint8_t> bytes);

}  // namespace corvane

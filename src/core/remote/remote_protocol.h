#pragma once
// The remote capture wire protocol, shared by both ends: the line texts, the command buffer that
// assembles one line, the upload record and the helpers both ends need to read what the peer sent.
//
// The protocol is TCP on port 7035. Lines are ASCII and end with a single line feed. The client
// sends "BEGN <user> <password>\n", "STOP\n" and "RETR\n"; the server answers with lines whose first
// character classifies them ('+' information, '-' refusal, '0' the size line) and, after RETR, the
// upload records of the captured frames back to back.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/packet_time.h"

namespace corvane {

inline constexpr std::uint16_t kRemotePort = 7035;

// Server lines.
inline constexpr std::string_view kReplyReady = "+ Corvane Server Ready\n";
inline constexpr std::string_view kReplyBusy = "- Server is Busy\n";
inline constexpr std::string_view kReplyIncorrectLogin = "- Incorrect login\n";
inline constexpr std::string_view kReplyActivated = "+ Capture Activated\n";
// A right login whose capture could not start (no such adapter, no descriptor left); the
// connection stays open and may log in again.
inline constexpr std::string_view kReplyCaptureFailed = "- Capture could not start\n";
// Client lines (BEGN is formatted by loginLine()).
inline constexpr std::string_view kCommandStop = "STOP\n";
inline constexpr std::string_view kCommandRetr = "RETR\n";

// The upload record: the 16-byte PacketTime, the frame length as 32-bit little-endian, the bytes.
inline constexpr std::size_t kUploadHeaderSize = 20;

// "BEGN %s %s\n" of a user name and a password.
std::string loginLine(std::string_view user, std::string_view password);
// "0 %d\n" of an upload size.
std::string sizeLine(std::int64_t uploadBytes);

// Appends one upload record of a frame to out.
void appendUploadRecord(std::vector<std::uint8_t>& out, const PacketTime& time, std::span<const std::uint8_t> frame);

using UploadRecordSink = std::function<void(const PacketTime&, std::span<const std::uint8_t>)>;

// What is wrong with an upload record's length field, if anything: a frame has 0 to 1514 bytes.
enum class UploadRecordFault { None, NegativeLength, TooLong };
UploadRecordFault uploadLengthFault(std::int32_t length);
// The signed length field of the record whose 20-byte header starts header.
std::int32_t uploadRecordLength(const std::uint8_t* header);

// Splits a whole upload stream into records from offset 0 and calls onRecord for each whole one.
// Stops at the end of the data, when fewer than 20 bytes remain, or at the first record whose
// length is negative or over 1514 or whose bytes would pass the end; that record and the rest are
// dropped. Returns the number of records handed on.
std::size_t splitUploadRecords(std::span<const std::uint8_t> stream, const UploadRecordSink& onRecord);

// The command buffer of either end: 32000 bytes that assemble one text line. Bytes are taken as
// the platform's receive would take them, at most the room left in the buffer (one byte is kept for
// a terminating zero) at a time. When a piece holds a line feed, everything buffered so far - the
// line and whatever followed it in that piece - is one line and the buffer starts over; anything
// behind the first line feed is therefore dropped with it.
class LineBuffer {
public:
    static constexpr std::size_t kSize = 32000;
    static constexpr std::size_t kRoom = kSize - 1;

    struct Result {
        bool overflow = false;  // kRoom bytes were buffered without a line feed: end the connection
        std::size_t consumed = 0;
    };

    // Feeds received bytes; onLine gets each completed buffered text (line feed included). onLine
    // returns false to stop taking bytes after that piece (the caller reads the rest another way,
    // from consumed on).
    Result feed(std::span<const std::uint8_t> bytes, const std::function<bool(std::string_view)>& onLine);
    // The same, but each line ends at its own line feed: lines that arrive together are handed on
    // one by one, and consumed stops right behind the line after which onLine returned false.
    Result feedEachLine(std::span<const std::uint8_t> bytes, const std::function<bool(std::string_view)>& onLine);
    void reset() { fill_ = 0; }
    std::size_t fill() const { return fill_; }

private:
    std::vector<char> buffer_ = std::vector<char>(kSize);
    std::size_t fill_ = 0;
};

// Equality of two texts of up to LineBuffer::kSize bytes whose running time depends on neither
// their contents nor their lengths: both are compared over the whole buffer size, zero-padded.
bool constantTimeEqual(std::string_view a, std::string_view b);

// The value of the decimal digits at the start of text (0 when it does not start with one); it
// saturates at the largest int64 instead of wrapping.
std::int64_t leadingDecimal(std::string_view text);

// A text from the peer made safe for a list, a status line or a terminal: it ends before the first
// line feed, a carriage return before that is dropped, and other control bytes become '?'.
std::string displayText(std::string_view text);

// A dotted IPv4 address of four decimal parts 0..255, in host order; nothing for anything else.
std::optional<std::uint32_t> parseDottedIpv4(std::string_view text);

}  // namespace corvane

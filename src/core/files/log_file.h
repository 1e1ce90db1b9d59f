#pragma once
// Continuous log files: log frame appends one frame, close log ends the current file.
//
// A file is opened by the first logged frame, named "<dir>/YYYY-MM-DD_hh-mm-ss" after the local
// time of that moment with the extension of the format, and appended to when it exists. It is
// closed when a frame takes it beyond the size limit (that frame stays in it), when a write fails,
// and at every capture stop. Both calls take the log's lock for their whole run.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "records/packet_time.h"
#include "files/alert_event.h"

namespace corvane {

struct AppState;

inline constexpr std::string_view kLogErrorText = "An error occurred attempting to write to log file. Capture stopped.";
inline constexpr std::string_view kLogErrorCaption = "Packet Capture";

// Appends one frame in the format in force. On a failed open or write: stopFlag is set, the file
// is closed, the error message is shown once and writeFailed is set; later frames are not logged
// until closeLog, after which the next frame tries a new file. The rule's message is part of the
// JSON Lines format only, whose record is made from `event` (its type is set to "log"); without
// one a JSON record carries the frame alone.
void logFrame(AppState& state, const PacketTime& time, std::span<const std::uint8_t> frame, std::string_view message,
              const AlertEvent* event = nullptr);
// An alert beyond the list: its JSON record in the log file when the format is JSON Lines, and its
// line in the system log when that is on. A failed log write is handled as in logFrame.
void logAlert(AppState& state, const PacketTime& time, const AlertEvent& event);
// Ends the current file ("</session>\r\n" first in the XML format) and clears writeFailed.
void closeLog(AppState& state);

// The name a file opened at time t gets: directory, separator, date and time, extension.
std::string logFileName(std::string_view directory, const PacketTime& t, std::string_view extension);

}  // namespace corvane

#pragma once
// Export session: the packet list written as a session file, one record per row in row order.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <span>
#include <string>

#include "records/packet_time.h"

namespace corvane {

struct AppState;
struct PacketRecord;
struct ProgressJob;

// Hands every row of the packet list to write, in row order, under a read lease (a clear waits
// until it is done). With a job, progress goes to its sink (start with the bytes of all rows,
// progress after each row; the caller ends it) and the rows stop after the one during which its
// continue flag went to 0. Stops at once, returning false, when write returns false.
bool writePacketRows(AppState& state, ProgressJob* job, const std::function<bool(const PacketRecord&)>& write);

// One session record: the 16-byte time, the length as 32-bit little-endian, the frame bytes.
// False when the stream did not take all of it.
bool writeSessionRecord(std::FILE* out, const PacketTime& time, std::span<const std::uint8_t> frame);

// Creates path (replacing it) and writes every row; "Exporting data..." then "Data exported." in
// status part 0. False with "File error!" and a beep when the file cannot be created, and also
// when a write fails (a full disk): the export then stops, as an export that lost rows must not
// read "Data exported.". With a job, progress goes to its sink (start with the bytes of all rows,
// progress after each row, end) and the export stops after the row during which its continue flag
// went to 0. Holds a read lease on the list, so a clear waits until the export is done.
bool exportSession(AppState& state, const std::string& path, ProgressJob* job = nullptr);

}  // namespace corvane

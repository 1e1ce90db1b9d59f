#pragma once
// Row insertion: appends one frame to the packet list with its texts and enforces the row cap.
#include <cstdint>
#include <span>
#include <string_view>

#include "capture/frame_origin.h"
#include "capture/packet_summary.h"
#include "records/packet_time.h"

namespace corvane {

struct AppState;

// Where every listed frame also goes while a capture is written to a file as it runs. With one in
// place the row cap no longer stops the capture: rows past it go to the sink only, the list keeps
// its first 65001. Called on the thread that dispatches the frame.
class RowSink {
public:
    virtual ~RowSink() = default;
    // origin: the frame's exact time and length on the wire where its source gave them.
    virtual void rowListed(const PacketTime& time, std::span<const std::uint8_t> frame, const FrameOrigin* origin) = 0;
    // The reception engine has handed over every frame it had (a kernel block): a moment to
    // push what was written to the file.
    virtual void batchEnded() {}
};

void insertRow(AppState& state, const PacketTime& time, std::span<const std::uint8_t> frame,
               const PacketSummary& summary, std::string_view ruleMessage, const FrameOrigin* origin = nullptr);

// Rows kept as records (see PacketList::appendRecords), counted and shown as insertRow counts and
// shows rows, in one go; frameBytes is the sum of their frames' lengths. False when the list cannot
// take them (full, or no memory): then none is added.
bool insertRecordRows(AppState& state, std::span<const std::uint8_t* const> records, std::size_t frameBytes);

// True when a listed frame would go to the row sink alone (a sink is in place and the list holds
// its 65001 rows): the frame needs no texts. Such a frame is handed over with sinkRowOnly, which
// counts it as insertRow does.
bool listFullForSink(const AppState& state);
void sinkRowOnly(AppState& state, const PacketTime& time, std::span<const std::uint8_t> frame,
                 const FrameOrigin* origin = nullptr);
// The end of a batch of frames (a kernel block, a replay): status part 2 brought up to date for
// rows that went to the sink alone, and the sink told.
void rowBatchEnded(AppState& state);

// Writes "%d" of a non-negative value; returns the count of characters (room for 11 needed).
std::size_t formatDecimal(std::uint32_t value, char* out);

}  // namespace corvane

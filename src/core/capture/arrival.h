#pragma once
// The arrival path: run once per completed adapter read.
#include <cstdint>
#include <span>
#include <thread>

#include "capture/frame_origin.h"
#include "records/packet_time.h"

namespace corvane {

struct AppState;

// Counts, stamps and buffers or dispatches one completed read. status is the read's completion
// status (non-zero: the read failed and its slot retires). Returns true when the reception engine
// should issue the next read on the same slot, false when it must not (stopped, or a failed read).
// The frame is stamped with `stamped` when given (the adapter's own time of the frame), otherwise
// with the clock at this moment. exact, when given, is the adapter's own account of the frame (its
// UTC time to the microsecond, its length on the wire): a listed frame keeps it, and a capture to
// file writes it.
bool frameArrived(AppState& state, int status, std::span<const std::uint8_t> bytes,
                  const PacketTime* stamped = nullptr, const FrameOrigin* exact = nullptr);

// What to do with the buffered chain once a buffer-and-dump capture has ended: asks the front end,
// then replays ("View") or discards the chain, or starts the text dump of the chain ("Save to
// Disk") on a new thread, which is returned (joinable) for the caller to join or detach.
std::thread handleEndOfCapture(AppState& state);

}  // namespace corvane

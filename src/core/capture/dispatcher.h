#pragma once
// The dispatcher turns one frame into a packet-list row, or hands it to rule matching when the
// filter is on. It is the entry for live frames, replays, imports and remote downloads.
#include <cstdint>
#include <span>

#include "capture/frame_origin.h"
#include "records/packet_time.h"

namespace corvane {

struct AppState;

// Frame type and payload offset of a frame of at least 22 bytes: the word at 12 when it exceeds
// 1500 (Ethernet II, payload at 14), otherwise the word at 20 (802.3 with LLC and SNAP, at 22).
struct FrameKind {
    std::uint16_t frameType;
    std::uint32_t payloadOffset;
};
FrameKind frameKind(std::span<const std::uint8_t> frame);

// origin: what the frame's source said of it (a pcap or pcapng file, or the adapter of a live
// capture), kept with its row and handed to the row sink.
void dispatchFrame(AppState& state, const PacketTime& time, std::span<const std::uint8_t> frame, bool filter,
                   const FrameOrigin* origin = nullptr);

}  // namespace corvane

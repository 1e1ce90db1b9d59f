#pragma once
// What the dispatcher hands to rule matching for one frame of 42 bytes or more.
#include <cstdint>
#include <span>

#include "capture/frame_origin.h"
#include "records/packet_time.h"

namespace corvane {

struct DispatchedFrame {
    PacketTime time;
    std::span<const std::uint8_t> bytes;  // the whole frame; its size is the frame length
    std::uint16_t frameType = 0;
    std::uint32_t payloadOffset = 14;  // 14 for Ethernet II, 22 for 802.3 with LLC and SNAP
    const FrameOrigin* origin = nullptr;  // a frame of a pcap or pcapng file: what the file said of it
};

}  // namespace corvane

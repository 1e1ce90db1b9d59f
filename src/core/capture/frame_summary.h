#pragma once
// The frame summary classifier: source, destination, type and info texts of one frame.
#include <cstdint>
#include <span>

#include "capture/packet_summary.h"

namespace corvane {

struct DecodedFrame;
struct PortTable;

// ICMP type names for types 0..16 (some empty); nullptr above 16.
const char* icmpTypeName(unsigned type);

// Fills what it recognises; never reads past the frame. summary starts as PacketSummary::initial().
void summariseFrame(const DecodedFrame& frame, const PortTable& ports, PacketSummary& summary);
// The same for a frame of the given type and payload offset.
void summariseFrame(std::uint16_t frameType, std::span<const std::uint8_t> frame, std::uint32_t payloadOffset,
                    const PortTable& ports, PacketSummary& summary);

}  // namespace corvane

#include "capture/frame_summary.h"

namespace corvane {

const char* icmpTypeName(unsigned) { return nullptr; }

void summariseFrame(std::uint16_t, std::span<const std::uint8_t>, std::uint32_t, const PortTable&, PacketSummary&) {}

}  // namespace corvane

#pragma once
// Row insertion: appends one frame to the packet list with its texts and enforces the row cap.
#include <cstdint>
#include <span>
#include <string_view>

#include "capture/packet_summary.h"
#include "capture/packet_time.h"

namespace corvane {

struct AppState;

void insertRow(AppState& state, const PacketTime& time, std::span<const std::uint8_t> frame,
               const PacketSummary& summary, std::string_view ruleMessage);

// Writes "%d" of a non-negative value; returns the count of characters (room for 11 needed).
std::size_t formatDecimal(std::uint32_t value, char* out);

}  // namespace corvane

#pragma once
// Continuous log files: log frame appends one frame, close log ends the current file.
#include <cstdint>
#include <span>
#include <string_view>

#include "capture/packet_time.h"

namespace corvane {

struct AppState;

void logFrame(AppState& state, const PacketTime& time, std::span<const std::uint8_t> frame, std::string_view message);
void closeLog(AppState& state);

}  // namespace corvane

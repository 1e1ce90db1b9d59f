#include "app_state.h"

#include <chrono>

namespace corvane {

PacketTime AppState::utcClock() {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const auto sec = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
    return packetTimeFromEpoch(sec, static_cast<int>(ms - sec * 1000));
}

PacketTime AppState::utcClockAt(std::int64_t seconds, int millisecond) { return packetTimeFromEpoch(seconds, millisecond); }

}  // namespace corvane

#include "capture/dispatcher.h"

#include "app_state.h"
#include "capture/dispatched_frame.h"
#include "capture/frame_summary.h"
#include "capture/row_insertion.h"
#include "capture/rule_effects.h"
#include "util/byte_reader.h"

namespace corvane {

FrameKind frameKind(std::span<const std::uint8_t> frame) {
    ByteReader r(frame);
    const std::uint16_t word12 = r.be16(12);
    if (word12 > 1500) return {word12, 14};
    return {r.be16(20), 22};
}

void dispatchFrame(AppState& state, const PacketTime& time, std::span<const std::uint8_t> frame, bool filter,
                   const FrameOrigin* origin) {
    if (frame.size() < kMinListedFrame) return;
    const FrameKind kind = frameKind(frame);
    if (filter) {
        matchFrame(state, DispatchedFrame{time, frame, kind.frameType, kind.payloadOffset, origin});
        return;
    }
    if (listFullForSink(state)) {
        sinkRowOnly(state, time, frame);  // past the list's cap only the file takes it: no texts
        return;
    }
    PacketSummary summary = PacketSummary::initial();
    summariseFrame(kind.frameType, frame, kind.payloadOffset, state.ports, summary);
    insertRow(state, time, frame, summary, {}, origin);
}

}  // namespace corvane

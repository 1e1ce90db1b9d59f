/*
 * Sends each frame one of three ways: to rule matching when the filter is on, to the row sink
 * alone when the list is full, or through decoding and summarising into a new row. The filter test
 * comes first, so a filtered frame never reaches the full-list test here.
 */
#include "capture/dispatcher.h"

#include "app_state.h"
#include "capture/dispatched_frame.h"
#include "capture/frame_summary.h"
#include "capture/row_insertion.h"
#include "capture/rule_effects.h"
#include "proto/decoded_frame.h"

namespace corvane {

FrameKind frameKind(std::span<const std::uint8_t> frame) {
    const EthernetHeader link{ByteReader(frame)};
    return {link.frameType(), static_cast<std::uint32_t>(link.size())};
}

void dispatchFrame(AppState& state, const PacketTime& time, std::span<const std::uint8_t> frame, bool filter,
                   const FrameOrigin* origin) {
    // Must precede frameKind, which reads up to byte 22 of the frame.
    if (frame.size() < kMinListedFrame) return;
    const FrameKind kind = frameKind(frame);
    if (filter) {
        matchFrame(state, DispatchedFrame{time, frame, kind.frameType, kind.payloadOffset, origin});
        return;
    }
    if (listFullForSink(state)) {
        sinkRowOnly(state, time, frame, origin);  // past the list's cap only the file takes it: no texts
        return;
    }
    PacketSummary summary = PacketSummary::initial();
    summariseFrame(decodeFrame(frame, kind.frameType, kind.payloadOffset), state.ports, summary);
    insertRow(state, time, frame, summary, {}, origin);
}

}  // namespace corvane

/*
 * Decodes a frame, classifies it into a summary and hands the resulting texts to the row in column
 * order.
 */
#include "capture/frame_row_texts.h"

#include "capture/dispatcher.h"
#include "capture/frame_summary.h"
#include "capture/row_insertion.h"
#include "proto/decoded_frame.h"

namespace corvane {

void FrameRowTexts::make(const PacketTime& time, std::span<const std::uint8_t> frame, MadeRowTexts& out) const {
    // The classifier writes just the fields it recognises, so the rest keep these starting texts.
    PacketSummary summary = PacketSummary::initial();
    const FrameKind kind = frameKind(frame);
    summariseFrame(decodeFrame(frame, kind.frameType, kind.payloadOffset), ports_, summary);
    char timeText[32];
    char sizeText[12];
    // add() copies the characters, so these stack buffers need not outlive the call.
    out.add({timeText, formatTimeColumn(time, timeText)});
    out.add(summary.source.view());
    out.add(summary.destination.view());
    out.add({sizeText, formatDecimal(static_cast<std::uint32_t>(frame.size()), sizeText)});
    out.add(summary.type.view());
    out.add(summary.info.view());
    // The seventh text, though empty, ends the line with a line feed.
    out.add({});
}

}  // namespace corvane

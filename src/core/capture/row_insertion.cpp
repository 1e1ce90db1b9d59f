#include "capture/row_insertion.h"

#include <charconv>
#include <cstring>

#include "app_state.h"

namespace corvane {

std::size_t formatDecimal(std::uint32_t value, char* out) {
    return static_cast<std::size_t>(std::to_chars(out, out + 11, value).ptr - out);
}

void insertRow(AppState& state, const PacketTime& time, std::span<const std::uint8_t> frame,
               const PacketSummary& summary, std::string_view ruleMessage, const FrameOrigin* origin) {
    CaptureState& cs = state.capture;
    const std::uint32_t rows = cs.rowsAdded.fetch_add(1, std::memory_order_relaxed) + 1;
    const std::int32_t total =
        cs.byteTotal.fetch_add(static_cast<std::int32_t>(frame.size()), std::memory_order_relaxed) +
        static_cast<std::int32_t>(frame.size());

    // "%d packets / %d bytes decoded"
    char status[64];
    char* p = status + formatDecimal(rows, status);
    std::memcpy(p, " packets / ", 11);
    p += 11;
    auto r = std::to_chars(p, status + sizeof status, total);
    p = r.ptr;
    std::memcpy(p, " bytes decoded", 14);
    p += 14;
    state.frontEnd->status(2, std::string_view(status, static_cast<std::size_t>(p - status)));

    if (RowSink* sink = state.rowSink.load(std::memory_order_acquire)) {
        sink->rowListed(time, frame);
        if (rows > kRowCap + 1) return;  // the list is full; the file goes on
    }

    char timeText[32];
    const std::size_t timeLength = formatTimeColumn(time, timeText);
    char sizeText[12];
    const std::size_t sizeLength = formatDecimal(static_cast<std::uint32_t>(frame.size()), sizeText);

    const std::int64_t index = state.packets.append(
        time, frame,
        {std::string_view(timeText, timeLength), summary.source.view(), summary.destination.view(),
         std::string_view(sizeText, sizeLength), summary.type.view(), summary.info.view(), ruleMessage},
        origin);
    if (index >= 0) state.frontEnd->rowsAdded(static_cast<std::size_t>(index), 1);

    // Every row past the cap raises the flag again should someone have cleared it; a flag that is
    // up already is left alone, since a store on every row of a large import costs a locked write.
    if (rows > kRowCap && !state.rowSink.load(std::memory_order_relaxed) &&
        cs.stopFlag.load(std::memory_order_relaxed) != 1)
        cs.stopFlag.store(1);
}

}  // namespace corvane

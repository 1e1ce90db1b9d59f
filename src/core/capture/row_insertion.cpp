#include "capture/row_insertion.h"

#include <charconv>
#include <cstring>

#include "app_state.h"

namespace corvane {

std::size_t formatDecimal(std::uint32_t value, char* out) {
    return static_cast<std::size_t>(std::to_chars(out, out + 11, value).ptr - out);
}

namespace {
// Status part 2: "%d packets / %d bytes decoded".
void showRowFigures(AppState& state, std::uint32_t rows, std::int64_t total) {
    char status[64];
    char* p = status + formatDecimal(rows, status);
    std::memcpy(p, " packets / ", 11);
    p += 11;
    auto r = std::to_chars(p, status + sizeof status, total);
    p = r.ptr;
    std::memcpy(p, " bytes decoded", 14);
    p += 14;
    state.frontEnd->status(2, std::string_view(status, static_cast<std::size_t>(p - status)));
}

// Counts count rows of frameBytes in all; returns the last one's number since the last Clear and
// the byte total.
std::pair<std::uint32_t, std::int64_t> countRows(AppState& state, std::uint32_t count, std::size_t frameBytes) {
    CaptureState& cs = state.capture;
    const std::uint32_t rows = cs.rowsAdded.fetch_add(count, std::memory_order_relaxed) + count;
    const auto added = static_cast<std::int64_t>(frameBytes);
    const std::int64_t total = cs.byteTotal.fetch_add(added, std::memory_order_relaxed) + added;
    return {rows, total};
}

// Past the cap without a row sink the capture stops. The flag is raised again should someone have
// cleared it; a flag that is up already is left alone, since a store on every row of a large import
// costs a locked write.
void stopAtTheCap(AppState& state, std::uint32_t rows) {
    CaptureState& cs = state.capture;
    if (rows > kRowCap && !state.rowSink.load(std::memory_order_relaxed) &&
        cs.stopFlag.load(std::memory_order_relaxed) != 1)
        cs.stopFlag.store(1);
}
}  // namespace

bool listFullForSink(const AppState& state) {
    return state.rowSink.load(std::memory_order_relaxed) != nullptr &&
           state.capture.rowsAdded.load(std::memory_order_relaxed) > kRowCap;
}

void sinkRowOnly(AppState& state, const PacketTime& time, std::span<const std::uint8_t> frame,
                 const FrameOrigin* origin) {
    const auto [rows, total] = countRows(state, 1, frame.size());
    // A flood past the cap: the figures every 64 rows and at the end of each batch are plenty for a
    // text that only its latest value matters of.
    if ((rows & 63) == 0) showRowFigures(state, rows, total);
    if (RowSink* sink = state.rowSink.load(std::memory_order_acquire)) sink->rowListed(time, frame, origin);
}

void rowBatchEnded(AppState& state) {
    RowSink* sink = state.rowSink.load(std::memory_order_acquire);
    if (!sink) return;
    const CaptureState& cs = state.capture;
    if (cs.rowsAdded.load(std::memory_order_relaxed) > kRowCap)
        showRowFigures(state, cs.rowsAdded.load(std::memory_order_relaxed), cs.byteTotal.load(std::memory_order_relaxed));
    sink->batchEnded();
}

void insertRow(AppState& state, const PacketTime& time, std::span<const std::uint8_t> frame,
               const PacketSummary& summary, std::string_view ruleMessage, const FrameOrigin* origin) {
    const auto [rows, total] = countRows(state, 1, frame.size());
    showRowFigures(state, rows, total);

    if (RowSink* sink = state.rowSink.load(std::memory_order_acquire)) {
        sink->rowListed(time, frame, origin);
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
    stopAtTheCap(state, rows);
}

bool insertRecordRows(AppState& state, std::span<const std::uint8_t* const> records, std::size_t frameBytes) {
    if (records.empty()) return true;
    const std::int64_t first = state.packets.appendRecords(records);
    if (first < 0) return false;
    const auto [rows, total] = countRows(state, static_cast<std::uint32_t>(records.size()), frameBytes);
    showRowFigures(state, rows, total);
    state.frontEnd->rowsAdded(static_cast<std::size_t>(first), records.size());
    stopAtTheCap(state, rows);
    return true;
}

}  // namespace corvane

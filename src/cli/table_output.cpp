#include <cstring>

#include "cli/cli_setup.h"
#include "capture/dispatcher.h"
#include "files/alert_event.h"

namespace corvane::cli {

std::optional<std::string> tableOption(const Args& args) {
    std::string table = args.value("--table").value_or("alerts");
    if (table != "alerts" && table != "counters" && table != "arp") return std::nullopt;
    return table;
}

void appendAlertRow(const AppState& state, std::size_t row, std::string& out) {
    if (const std::string_view line = state.packets.line(row); !line.empty()) {
        out += line;
        return;
    }
    const auto texts = state.packets.texts(row);
    std::size_t length = kPacketColumns;
    for (std::string_view t : texts) length += t.size();
    const std::size_t at = out.size();
    out.resize(at + length);
    char* p = out.data() + at;
    for (int c = 0; c < kPacketColumns; ++c) {
        std::memcpy(p, texts[c].data(), texts[c].size());
        p += texts[c].size();
        *p++ = c + 1 < kPacketColumns ? '\t' : '\n';
    }
}

void appendAlertRowJson(const AppState& state, std::size_t row, bool frameBytes, std::string& out) {
    const PacketRecord record = state.packets.record(row);
    AlertEvent e;
    e.frame = record.frame();
    if (record.length >= 22) {
        const FrameKind kind = frameKind(e.frame);
        e.frameType = kind.frameType;
        e.payloadOffset = kind.payloadOffset;
    }
    e.message = state.packets.storedText(row, ColMessage);
    e.type = state.packets.storedText(row, ColType);
    e.info = state.packets.storedText(row, ColInfo);
    e.frameBytes = frameBytes;
    e.utcSeconds = utcSecondsOfLocalTime(record.time);
    e.microseconds = 1000u * record.time.millisecond;
    appendJsonAlert(out, e);
}

void appendAlertsTable(const AppState& state, std::string& out) {
    const std::size_t rows = state.packets.size();
    for (std::size_t i = 0; i < rows; ++i) appendAlertRow(state, i, out);
}

}  // namespace corvane::cli

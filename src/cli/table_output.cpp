#include "cli/cli_setup.h"

namespace corvane::cli {

void appendAlertRow(const AppState& state, std::size_t row, std::string& out) {
    for (int c = 0; c < kPacketColumns; ++c) {
        if (c) out.push_back('\t');
        out.append(state.packets.text(row, c));
    }
    out.push_back('\n');
}

void appendAlertsTable(const AppState& state, std::string& out) {
    const std::size_t rows = state.packets.size();
    for (std::size_t i = 0; i < rows; ++i) appendAlertRow(state, i, out);
}

}  // namespace corvane::cli

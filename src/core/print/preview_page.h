#pragma once
// The page text of the print preview: the list of one tab (alerts, counters or ARP table) as an
// HTML table. The page holds at most 64000 bytes; a table that does not fit is cut after the last
// whole row that does, and a line under the table says so.
#include <cstddef>
#include <functional>
#include <string>

namespace corvane {

struct AppState;

enum class PreviewTab { Alerts = 0, Counters = 1, Arp = 2 };

inline constexpr std::size_t kPreviewPageMax = 64000;

// The number of columns the preview reads for a tab: 7, 4 and 4.
int previewColumnCount(PreviewTab tab);

// Reads the text of one cell of the tab's list (row from 0, column from 0).
using PreviewCellReader = std::function<std::string(std::size_t row, int column)>;

struct PreviewPage {
    std::string html;
    std::size_t rowsShown = 0;
    std::size_t rowCount = 0;
    bool cut() const { return rowsShown < rowCount; }
};

// Builds the page of a tab from rowCount rows. Each cell is cut to 127 characters and written
// with "&", "<", ">" and '"' as character references, so a text never turns into markup.
PreviewPage buildPreviewPage(PreviewTab tab, std::size_t rowCount, const PreviewCellReader& cell);

// The page of a tab as the core's lists stand: the packet list's texts, the counters list
// (ID, Message, Count, Data) or the ARP table (Count, MAC Address, IP Address and an empty
// fourth column).
PreviewPage buildPreviewPage(PreviewTab tab, const AppState& state);

// The line under a table that was cut.
std::string previewCutNotice(std::size_t rowsShown, std::size_t rowCount);

}  // namespace corvane

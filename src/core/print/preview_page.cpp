#include "print/preview_page.h"

#include <array>
#include <string_view>

#include "app_state.h"
#include "print/text_print_layout.h"

namespace corvane {

namespace {

struct TabLayout {
    std::string_view opening;
    std::array<std::string_view, 7> headers;
    int columns;
};

constexpr std::string_view kHeadOpen = "<td bgcolor=#bbbbbb><b>";
constexpr std::string_view kHeadClose = "</b></td>";
constexpr std::string_view kTableEnd = "</table>";
constexpr std::string_view kBodyEnd = "</body>";

const TabLayout& layoutOf(PreviewTab tab) {
    static const TabLayout alerts{
        "<BODY BGCOLOR=#ffffff><h2>Alert List</h2><table width=\"100%\"><tr>",
        {"Time Stamp", "Source", "Destination", "Size", "Type", "Info", "IDS Message"},
        7};
    static const TabLayout counters{
        "<BODY BGCOLOR=#ffffff><h2>Counters List</h2><hr><table width=\"100%\"><tr>",
        {"Counter ID", "Label", "Count", "Total Bytes"},
        4};
    static const TabLayout arp{
        "<BODY BGCOLOR=#ffffff><h2>ARP Table</h2><hr><table width=\"100%\"><tr>",
        {"Count", "MAC Address", "IP Address", "Ethernet Adapter Info"},
        4};
    switch (tab) {
        case PreviewTab::Counters: return counters;
        case PreviewTab::Arp: return arp;
        case PreviewTab::Alerts: break;
    }
    return alerts;
}

void appendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
}

}  // namespace

int previewColumnCount(PreviewTab tab) { return layoutOf(tab).columns; }

std::string previewCutNotice(std::size_t rowsShown, std::size_t rowCount) {
    return "<p><b>The table was cut after " + std::to_string(rowsShown) + " of " + std::to_string(rowCount) +
           " rows: a preview page holds at most 64000 bytes.</b></p>";
}

PreviewPage buildPreviewPage(PreviewTab tab, std::size_t rowCount, const PreviewCellReader& cell) {
    const TabLayout& layout = layoutOf(tab);
    PreviewPage page;
    page.rowCount = rowCount;
    std::string& html = page.html;
    html.reserve(kPreviewPageMax);
    html += layout.opening;
    for (int c = 0; c < layout.columns; ++c) {
        html += kHeadOpen;
        html += layout.headers[c];
        html += kHeadClose;
    }
    html += "</tr>";

    // Rows go in while the page can still be closed; the last point at which the closing text
    // with the notice also fits is remembered, to cut back to should a later row not fit.
    const std::size_t plainTail = kTableEnd.size() + kBodyEnd.size();
    const std::size_t noticeTail = plainTail + previewCutNotice(rowCount, rowCount).size();
    std::size_t cutSize = html.size(), cutRows = 0;
    std::string row;
    std::size_t r = 0;
    for (; r < rowCount; ++r) {
        if (html.size() + noticeTail <= kPreviewPageMax) {
            cutSize = html.size();
            cutRows = r;
        }
        row = "<tr>";
        for (int c = 0; c < layout.columns; ++c) {
            row += "<td>";
            appendEscaped(row, printCellText(cell(r, c)));
            row += "</td>";
        }
        row += "</tr>";
        if (html.size() + row.size() + plainTail > kPreviewPageMax) break;
        html += row;
    }
    if (r == rowCount) {
        page.rowsShown = rowCount;
        html += kTableEnd;
        html += kBodyEnd;
        return page;
    }
    if (html.size() + noticeTail <= kPreviewPageMax) {
        cutSize = html.size();
        cutRows = r;
    }
    html.resize(cutSize);
    page.rowsShown = cutRows;
    html += kTableEnd;
    html += previewCutNotice(cutRows, rowCount);
    html += kBodyEnd;
    return page;
}

PreviewPage buildPreviewPage(PreviewTab tab, const AppState& state) {
    switch (tab) {
        case PreviewTab::Alerts:
            return buildPreviewPage(tab, state.packets.size(), [&](std::size_t row, int column) {
                return std::string(state.packets.text(row, column));
            });
        case PreviewTab::Counters:
            return buildPreviewPage(tab, kCounterSlots, [&](std::size_t row, int column) {
                return counterCellText(state.counters, static_cast<int>(row), column);
            });
        case PreviewTab::Arp:
            // The fourth column does not exist in the ARP table and reads as the empty text.
            return buildPreviewPage(tab, arpRowCount(state.arp), [&](std::size_t row, int column) {
                return arpCellText(state.arp, row, column);
            });
    }
    return {};
}

}  // namespace corvane

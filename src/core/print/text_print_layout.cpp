#include "print/text_print_layout.h"

#include <algorithm>

namespace corvane {

TextPrintGeometry textPrintGeometry(int width, int height) {
    TextPrintGeometry g;
    g.width = width;
    g.height = height;
    g.m = width / 80;
    g.d = height / kTextPrintLines;
    g.titleFont = {"Arial", 700, 2 * g.d};
    // A page under 48 x 21 pixels would give the body no height at all; keep it drawable.
    g.bodyFont = {"Arial", 400, std::max(1, g.d - 20)};
    g.headingFont = {"Arial", 700, g.bodyFont.height};
    g.ruleY = (5 * g.d) / 2;
    g.headingTop = 3 * g.d;
    g.firstRowTop = 4 * g.d;
    g.footerTop = (kTextPrintLines - 1) * g.d;
    static constexpr std::array<int, kPrintedColumns> units = {2, 14, 28, 42, 48, 59};
    for (int c = 0; c < kPrintedColumns; ++c) g.columnX[c] = units[c] * g.m;
    for (int c = 0; c + 1 < kPrintedColumns; ++c) g.columnEnd[c] = g.columnX[c + 1] - g.m / 2;
    g.columnEnd[kPrintedColumns - 1] = width;
    return g;
}

namespace {

constexpr std::string_view kTimestampSamples[] = {"00:00:00:000"};
constexpr std::string_view kAddressSamples[] = {"255.255.255.255", "00:00:00:00:00:00"};
constexpr std::string_view kSizeSamples[] = {"1514"};
constexpr std::string_view kTypeSamples[] = {"ethernet_II frame", "arp resp."};

// Room for columns 0 to 4 and their gaps: all but a quarter of the line, less the left margin.
long long columnRoom(const TextPrintGeometry& g) {
    return std::max<long long>(0, (g.width * 3LL) / 4 - 2LL * g.m - (kPrintedColumns - 1) * std::max(1, g.m));
}

}  // namespace

std::span<const std::string_view> printColumnSamples(int column) {
    switch (column) {
        case 0: return kTimestampSamples;
        case 1:
        case 2: return kAddressSamples;
        case 3: return kSizeSamples;
        case 4: return kTypeSamples;
        default: return {};
    }
}

int fittingBodyHeight(const TextPrintGeometry& g, const std::array<int, kPrintedColumns>& widths, int measuredHeight) {
    long long total = 0;
    for (int c = 0; c + 1 < kPrintedColumns; ++c) total += std::max(0, widths[c]);
    const long long room = columnRoom(g);
    if (total <= room || total == 0) return measuredHeight;
    return std::max<int>(std::max(1, measuredHeight / 2), static_cast<int>(measuredHeight * room / total));
}

void layOutPrintColumns(TextPrintGeometry& g, const std::array<int, kPrintedColumns>& widths) {
    if (std::all_of(widths.begin(), widths.end(), [](int w) { return w <= 0; })) return;
    const int gap = std::max(1, g.m);
    const int left = 2 * g.m;
    // Columns 0..4 end where Info begins; Info keeps at least a quarter of the line.
    std::array<long long, kPrintedColumns - 1> w{};
    long long total = 0;
    for (int c = 0; c + 1 < kPrintedColumns; ++c) total += w[c] = std::max(0, widths[c]);
    const long long room = columnRoom(g);
    if (total > room && total > 0)
        for (auto& x : w) x = x * room / total;
    g.columnX[0] = left;
    for (int c = 0; c + 1 < kPrintedColumns; ++c) g.columnX[c + 1] = g.columnX[c] + static_cast<int>(w[c]) + gap;
    for (int c = 0; c + 1 < kPrintedColumns; ++c) g.columnEnd[c] = g.columnX[c + 1] - gap / 2;
    g.columnEnd[kPrintedColumns - 1] = g.width;
}

int textPrintPageCount(std::size_t rows) { return static_cast<int>(rows / kRowsPerPage + 1); }

PageRows textPrintPageRows(std::size_t rows, int page) {
    if (page < 0) return {};
    const std::size_t first = static_cast<std::size_t>(page) * kRowsPerPage;
    if (first >= rows) return {first, 0};
    return {first, std::min<std::size_t>(kRowsPerPage, rows - first)};
}

int textPrintRowTop(const TextPrintGeometry& g, int rowOnPage) { return g.firstRowTop + rowOnPage * g.d; }

std::string_view printCellText(std::string_view text) { return text.substr(0, kPrintCellMax); }

namespace {
std::string pageText(int page, int pageCount, std::string_view tail) {
    std::string s = "Printing page ";
    s += std::to_string(page);
    s += " of ";
    s += std::to_string(pageCount);
    s += tail;
    return s;
}
}  // namespace

std::string textPrintFooterText(int page, int pageCount) {
    return "Page " + std::to_string(page) + " of " + std::to_string(pageCount);
}

std::string textPrintStatusText(int page, int pageCount) { return pageText(page, pageCount, " ..."); }
std::string htmlPrintStatusText(int page, int pageCount) { return pageText(page, pageCount, "..."); }

PrintPageRect htmlPrintPageRect(int width, int height) { return {20, 20, width - 40, height - 40}; }

}  // namespace corvane

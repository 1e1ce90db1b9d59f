#include "print/text_print_layout.h"

#include <algorithm>

namespace corvane {

TextPrintGeometry textPrintGeometry(int width, int height) {
    TextPrintGeometry g;
    g.width = width;
    g.height = height;
    g.m = width / 80;
    g.d = height / 45;
    g.titleFont = {"Arial", 700, 2 * g.d};
    // A page under 45 x 21 pixels would give the body no height at all; keep it drawable.
    g.bodyFont = {"Arial", 400, std::max(1, g.d - 20)};
    g.ruleY = (5 * g.d) / 2;
    g.firstRowTop = 3 * g.d;
    static constexpr std::array<int, kPrintedColumns> units = {2, 14, 28, 42, 48, 59};
    for (int c = 0; c < kPrintedColumns; ++c) g.columnX[c] = units[c] * g.m;
    for (int c = 0; c + 1 < kPrintedColumns; ++c) g.columnEnd[c] = g.columnX[c + 1] - g.m / 2;
    g.columnEnd[kPrintedColumns - 1] = width;
    return g;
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

std::string textPrintStatusText(int page, int pageCount) { return pageText(page, pageCount, " ..."); }
std::string htmlPrintStatusText(int page, int pageCount) { return pageText(page, pageCount, "..."); }

PrintPageRect htmlPrintPageRect(int width, int height) { return {20, 20, width - 40, height - 40}; }

}  // namespace corvane

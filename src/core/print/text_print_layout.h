#pragma once
// The text print of the packet list: page geometry in printer device pixels, rows per page,
// page count, the printed cell texts, and the status texts of a running print job.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace corvane {

inline constexpr int kRowsPerPage = 42;
// Columns 0 to 5 of the packet list are printed; the rule message (column 6) is not.
inline constexpr int kPrintedColumns = 6;
// A printed cell, and a cell of the preview table, holds at most this many characters.
inline constexpr std::size_t kPrintCellMax = 127;

inline constexpr std::string_view kTextPrintTitle = "Corvane Session";
inline constexpr std::string_view kTextPrintDocumentName = "Print1: Printing";
inline constexpr std::string_view kHtmlPrintDocumentName = "Corvane output";
inline constexpr std::string_view kPrintStartingText = "Starting print job...";

// A font by family, weight (400 normal, 700 bold) and cell height in device pixels.
struct PrintFont {
    std::string_view family;
    int weight = 400;
    int height = 0;
};

struct TextPrintGeometry {
    int width = 0;   // printable width W
    int height = 0;  // printable height H
    int m = 0;       // W / 80: the column unit
    int d = 0;       // H / 45: the row height
    PrintFont titleFont;
    PrintFont bodyFont;
    int titleX = 5, titleY = 1;  // top left of the title
    int ruleY = 0;               // the rule under the title runs from (0, ruleY) to (W, ruleY)
    int firstRowTop = 0;         // top of the first row; each further row d lower
    std::array<int, kPrintedColumns> columnX{};
    // Where a cell's text must end so that it never runs into the next column: half a column
    // unit before the next column, and the page's edge for the last one.
    std::array<int, kPrintedColumns> columnEnd{};
};

// The layout of a page whose printable area is width x height device pixels.
TextPrintGeometry textPrintGeometry(int width, int height);

// Pages the text print of a list of rows takes: rows / 42 + 1, so a list that fills its last
// page exactly is followed by one page with the title only.
int textPrintPageCount(std::size_t rows);

// The rows printed on page (from 0): [first, first + count).
struct PageRows {
    std::size_t first = 0;
    std::size_t count = 0;
};
PageRows textPrintPageRows(std::size_t rows, int page);

// Top of the line that the i-th row of a page (from 0) is drawn on.
int textPrintRowTop(const TextPrintGeometry& g, int rowOnPage);

// A cell text as it is printed: its first 127 characters.
std::string_view printCellText(std::string_view text);

// The status window's page text: "Printing page %d of %d ..." for the text print, and
// "Printing page %d of %d..." for the HTML print (page counted from 1).
std::string textPrintStatusText(int page, int pageCount);
std::string htmlPrintStatusText(int page, int pageCount);

// Where the HTML print lays a page out: left 20, top 20, right W - 40, bottom H - 40.
struct PrintPageRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};
PrintPageRect htmlPrintPageRect(int width, int height);

}  // namespace corvane

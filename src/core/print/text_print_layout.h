#pragma once
// The text print of the packet list: page geometry in printer device pixels, rows per page,
// page count, the printed cell texts, and the status texts of a running print job.
#include <array>
#include <cstddef>
#include <span>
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

// The headings printed over the columns on every page, as the packet list names its columns.
inline constexpr std::array<std::string_view, kPrintedColumns> kPrintedHeadings = {
    "Timestamp", "Source", "Destination", "Size", "Type", "Info"};

// Lines of one row's height a page is divided into: the title (two), the heading line, 42 rows
// and the page number at the foot.
inline constexpr int kTextPrintLines = 48;

struct TextPrintGeometry {
    int width = 0;   // printable width W
    int height = 0;  // printable height H
    int m = 0;       // W / 80: the column unit, also the gap between two columns
    int d = 0;       // H / 48: the row height
    PrintFont titleFont;
    PrintFont bodyFont;
    PrintFont headingFont;       // the body font in bold
    int titleX = 5, titleY = 1;  // top left of the title
    int ruleY = 0;               // the rule under the title runs from (0, ruleY) to (W, ruleY)
    int headingTop = 0;          // top of the line of column headings
    int firstRowTop = 0;         // top of the first row; each further row d lower
    int footerTop = 0;           // top of the "Page N of M" line
    std::array<int, kPrintedColumns> columnX{};
    // Where a cell's text must end so that it never runs into the next column: half a gap
    // before the next column, and the page's edge for the last one.
    std::array<int, kPrintedColumns> columnEnd{};
};

// The layout of a page whose printable area is width x height device pixels, with columns at
// fixed units of the width (2, 14, 28, 42, 48 and 59 units) until widths are measured.
TextPrintGeometry textPrintGeometry(int width, int height);

// Lays the columns out by their measured widths (the widest of the heading and of every cell,
// in device pixels): each column as wide as its widest text, one unit apart, from two units
// from the left; Info takes the rest of the line. Columns that would leave Info less than a
// quarter of the width are narrowed alike (their texts are then condensed or cut at their end).
// All widths 0 (nothing could be measured) keep the fixed units.
void layOutPrintColumns(TextPrintGeometry& g, const std::array<int, kPrintedColumns>& widths);

// The widest texts the classifier writes into columns 0 to 4 (a timestamp, an address as a dotted
// quad or as a hardware address, a frame size, the longest type names): the body font is chosen
// so that they fit side by side.
std::span<const std::string_view> printColumnSamples(int column);

// The body (and heading) font height at which columns of these widths, measured at the given
// height, leave Info at least a quarter of the line: the given height when they already do,
// else a smaller one (never below half of it).
int fittingBodyHeight(const TextPrintGeometry& g, const std::array<int, kPrintedColumns>& widths, int measuredHeight);

// The foot of each page: "Page %d of %d" (page counted from 1).
std::string textPrintFooterText(int page, int pageCount);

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

// Text-print page geometry, page count and rows per page, cell bound, status texts.
#include <gtest/gtest.h>

#include <string>

#include "print/text_print_layout.h"

namespace corvane {
namespace {

TEST(TextPrintLayout, GeometryOfAPrinterPage) {
    // 48 lines of 137 pixels: the title (two), the headings, 42 rows, the page number.
    const TextPrintGeometry g = textPrintGeometry(4800, 6600);
    EXPECT_EQ(g.m, 60);
    EXPECT_EQ(g.d, 137);
    EXPECT_EQ(g.titleFont.family, "Arial");
    EXPECT_EQ(g.titleFont.weight, 700);
    EXPECT_EQ(g.titleFont.height, 274);
    EXPECT_EQ(g.bodyFont.family, "Arial");
    EXPECT_EQ(g.bodyFont.weight, 400);
    EXPECT_EQ(g.bodyFont.height, 117);
    EXPECT_EQ(g.headingFont.weight, 700);
    EXPECT_EQ(g.headingFont.height, 117);
    EXPECT_EQ(g.ruleY, 342);
    EXPECT_EQ(g.titleX, 5);
    EXPECT_EQ(g.titleY, 1);
    EXPECT_EQ(g.headingTop, 411);
    EXPECT_EQ(g.firstRowTop, 548);
    EXPECT_EQ(textPrintRowTop(g, 1), 548 + 137);
    EXPECT_EQ(textPrintRowTop(g, 41), 548 + 41 * 137);  // 6165: its line ends at 6302
    EXPECT_EQ(g.footerTop, 6439);                        // ends at 6576, inside the page
    EXPECT_EQ(g.columnX, (std::array<int, 6>{120, 840, 1680, 2520, 2880, 3540}));
    EXPECT_EQ(g.columnEnd, (std::array<int, 6>{810, 1650, 2490, 2850, 3510, 4800}));
}

TEST(TextPrintLayout, BodyFontOfATinyPageStaysDrawable) {
    struct Case {
        int height, d, body;
    } cases[] = {{1008, 21, 1}, {960, 20, 1}, {100, 2, 1}, {1056, 22, 2}};
    for (const Case& c : cases) {
        const TextPrintGeometry g = textPrintGeometry(800, c.height);
        EXPECT_EQ(g.d, c.d) << c.height;
        EXPECT_EQ(g.bodyFont.height, c.body) << c.height;
    }
}

TEST(TextPrintLayout, ColumnsFollowTheirMeasuredWidths) {
    struct Case {
        const char* what;
        std::array<int, 6> widths;
        std::array<int, 6> x, end;
    } cases[] = {
        {"nothing measured: the fixed units", {0, 0, 0, 0, 0, 0},
         {120, 840, 1680, 2520, 2880, 3540}, {810, 1650, 2490, 2850, 3510, 4800}},
        // Each column as wide as its widest text, a unit (60) apart; Info's width does not count.
        {"measured", {700, 990, 990, 240, 200, 5000},
         {120, 880, 1930, 2980, 3280, 3540}, {850, 1900, 2950, 3250, 3510, 4800}},
        // Too wide to leave Info a quarter of the line: narrowed alike to the 3180 pixels there
        // are (here to half).
        {"too wide", {1000, 2000, 2000, 360, 1000, 0},
         {120, 680, 1740, 2800, 3040, 3600}, {650, 1710, 2770, 3010, 3570, 4800}},
    };
    for (const Case& c : cases) {
        TextPrintGeometry g = textPrintGeometry(4800, 6600);
        layOutPrintColumns(g, c.widths);
        EXPECT_EQ(g.columnX, c.x) << c.what;
        EXPECT_EQ(g.columnEnd, c.end) << c.what;
    }
}

TEST(TextPrintLayout, BodyFontFitsTheWidestTypicalTexts) {
    const TextPrintGeometry g = textPrintGeometry(4800, 6600);  // 3180 pixels for columns 0 to 4
    struct Case {
        std::array<int, 6> widths;
        int height;
    } cases[] = {
        {{700, 990, 990, 240, 200, 9999}, 117},   // 3120 fit: the font stays
        {{696, 986, 986, 232, 986, 0}, 95},       // 3886: 117 x 3180 / 3886
        {{3000, 3000, 3000, 3000, 3000, 0}, 58},  // never below half
    };
    for (const Case& c : cases) EXPECT_EQ(fittingBodyHeight(g, c.widths, 117), c.height) << c.widths[0];
    EXPECT_EQ(printColumnSamples(0).front(), "00:00:00:000");
    EXPECT_EQ(printColumnSamples(5).size(), 0u);
    EXPECT_EQ(kPrintedHeadings[0], "Timestamp");
    EXPECT_EQ(kPrintedHeadings[5], "Info");
    EXPECT_EQ(textPrintFooterText(3, 1548), "Page 3 of 1548");
}

TEST(TextPrintLayout, PagesAndTheirRows) {
    struct Case {
        std::size_t rows;
        int pages;
        std::size_t lastFirst, lastCount;  // rows of the last page
    } cases[] = {
        {0, 1, 0, 0}, {1, 1, 0, 1}, {41, 1, 0, 41}, {42, 2, 42, 0},
        {43, 2, 42, 1}, {84, 3, 84, 0}, {85, 3, 84, 1}, {65001, 1548, 64974, 27},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textPrintPageCount(c.rows), c.pages) << c.rows;
        const PageRows last = textPrintPageRows(c.rows, c.pages - 1);
        EXPECT_EQ(last.first, c.lastFirst) << c.rows;
        EXPECT_EQ(last.count, c.lastCount) << c.rows;
        if (c.pages > 1) {
            EXPECT_EQ(textPrintPageRows(c.rows, 0).count, 42u) << c.rows;
        }
    }
    EXPECT_EQ(textPrintPageRows(10, -1).count, 0u);
}

TEST(TextPrintLayout, CellsAreCutAt127Characters) {
    for (std::size_t n : {0, 126, 127, 128, 300}) {
        const std::string text(n, 'x');
        EXPECT_EQ(printCellText(text).size(), std::min<std::size_t>(n, 127)) << n;
    }
}

TEST(TextPrintLayout, StatusTextsAndPageRectangle) {
    EXPECT_EQ(kPrintStartingText, "Starting print job...");
    EXPECT_EQ(textPrintStatusText(1, 3), "Printing page 1 of 3 ...");
    EXPECT_EQ(htmlPrintStatusText(12, 1548), "Printing page 12 of 1548...");
    const PrintPageRect r = htmlPrintPageRect(4800, 6600);
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.right, 4760);
    EXPECT_EQ(r.bottom, 6560);
}

}  // namespace
}  // namespace corvane

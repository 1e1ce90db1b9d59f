// Text-print page geometry, page count and rows per page, cell bound, status texts.
#include <gtest/gtest.h>

#include <string>

#include "print/text_print_layout.h"

namespace corvane {
namespace {

TEST(TextPrintLayout, GeometryOfAPrinterPage) {
    const TextPrintGeometry g = textPrintGeometry(4800, 6600);
    EXPECT_EQ(g.m, 60);
    EXPECT_EQ(g.d, 146);
    EXPECT_EQ(g.titleFont.family, "Arial");
    EXPECT_EQ(g.titleFont.weight, 700);
    EXPECT_EQ(g.titleFont.height, 292);
    EXPECT_EQ(g.bodyFont.family, "Arial");
    EXPECT_EQ(g.bodyFont.weight, 400);
    EXPECT_EQ(g.bodyFont.height, 126);
    EXPECT_EQ(g.ruleY, 365);
    EXPECT_EQ(g.titleX, 5);
    EXPECT_EQ(g.titleY, 1);
    EXPECT_EQ(g.firstRowTop, 438);
    EXPECT_EQ(textPrintRowTop(g, 1), 438 + 146);
    EXPECT_EQ(textPrintRowTop(g, 41), 438 + 41 * 146);
    EXPECT_EQ(g.columnX, (std::array<int, 6>{120, 840, 1680, 2520, 2880, 3540}));
    EXPECT_EQ(g.columnEnd, (std::array<int, 6>{810, 1650, 2490, 2850, 3510, 4800}));
}

TEST(TextPrintLayout, BodyFontOfATinyPageStaysDrawable) {
    struct Case {
        int height, d, body;
    } cases[] = {{945, 21, 1}, {900, 20, 1}, {100, 2, 1}, {990, 22, 2}};
    for (const Case& c : cases) {
        const TextPrintGeometry g = textPrintGeometry(800, c.height);
        EXPECT_EQ(g.d, c.d) << c.height;
        EXPECT_EQ(g.bodyFont.height, c.body) << c.height;
    }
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

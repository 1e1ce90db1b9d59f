#include "print/text_print_job.h"

#include <algorithm>
#include <array>

namespace corvane {

namespace {

void widenTo(std::array<int, kPrintedColumns>& widths, int column, int width) {
    widths[static_cast<std::size_t>(column)] = std::max(widths[static_cast<std::size_t>(column)], width);
}

// The widest typical texts of each column, and the headings, measured in the row font: a line
// too narrow to hold them side by side gets a smaller font, so that no column runs into the next.
void chooseBodyFont(TextPrintTarget& target, TextPrintGeometry& g) {
    std::array<int, kPrintedColumns> widest{};
    target.setFont(g.headingFont);
    for (int c = 0; c < kPrintedColumns; ++c) widenTo(widest, c, target.textWidth(kPrintedHeadings[c]));
    target.setFont(g.bodyFont);
    for (int c = 0; c + 1 < kPrintedColumns; ++c)
        for (const std::string_view sample : printColumnSamples(c)) widenTo(widest, c, target.textWidth(sample));
    const int height = fittingBodyHeight(g, widest, g.bodyFont.height);
    g.bodyFont.height = height;
    g.headingFont.height = height;
}

}  // namespace

PrintResult runTextPrint(TextPrintTarget& target, const TextPrintJob& job) {
    TextPrintGeometry g = textPrintGeometry(target.width(), target.height());
    PrintResult result;
    result.pageCount = textPrintPageCount(job.rows);
    if (!target.startDocument(kTextPrintDocumentName)) return result;

    // Column widths only grow from page to page, so columns keep their places unless a later
    // page holds a wider text. The font and the headings' widths are settled on the first page.
    std::array<int, kPrintedColumns> widths{};
    bool fontChosen = false;
    std::vector<PrintRow> rows;
    for (int p = 0; p < result.pageCount; ++p) {
        // The rows come first: a Cancel while they are read leaves no page begun.
        const PageRows page = textPrintPageRows(job.rows, p);
        rows.clear();
        if (!job.control.aborted() && page.count && job.fetch) job.fetch(page.first, page.count, rows);
        if (job.control.aborted()) {
            target.abortDocument();
            result.outcome = PrintOutcome::Aborted;
            return result;
        }
        if (!target.startPage()) continue;
        if (job.control.status) job.control.status(textPrintStatusText(p + 1, result.pageCount));

        if (!fontChosen) {
            chooseBodyFont(target, g);
            target.setFont(g.headingFont);
            for (int c = 0; c < kPrintedColumns; ++c) widenTo(widths, c, target.textWidth(kPrintedHeadings[c]));
            fontChosen = true;
        }
        target.setFont(g.bodyFont);
        for (std::size_t i = 0; i < rows.size() && i < page.count; ++i)
            for (int c = 0; c + 1 < kPrintedColumns; ++c) widenTo(widths, c, target.textWidth(printCellText(rows[i][c])));
        layOutPrintColumns(g, widths);

        target.drawLine(0, g.ruleY, g.width, g.ruleY);
        target.setFont(g.titleFont);
        target.drawText(g.titleX, g.titleY, kTextPrintTitle);
        target.setFont(g.headingFont);
        for (int c = 0; c < kPrintedColumns; ++c) target.drawText(g.columnX[c], g.headingTop, kPrintedHeadings[c], g.columnEnd[c]);
        target.setFont(g.bodyFont);
        for (std::size_t i = 0; i < rows.size() && i < page.count; ++i) {
            const int top = textPrintRowTop(g, static_cast<int>(i));
            for (int c = 0; c < kPrintedColumns; ++c) {
                const std::string_view text = printCellText(rows[i][c]);
                if (!text.empty()) target.drawText(g.columnX[c], top, text, g.columnEnd[c]);
            }
        }
        const std::string footer = textPrintFooterText(p + 1, result.pageCount);
        target.drawText(std::max(0, (g.width - target.textWidth(footer)) / 2), g.footerTop, footer);
        if (!target.endPage()) {
            target.endDocument();
            result.outcome = PrintOutcome::Stopped;
            return result;
        }
        ++result.pagesPrinted;
    }
    target.endDocument();
    result.outcome = PrintOutcome::Done;
    return result;
}

}  // namespace corvane

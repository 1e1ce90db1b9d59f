#include "print/text_print_job.h"

namespace corvane {

PrintResult runTextPrint(TextPrintTarget& target, const TextPrintJob& job) {
    const TextPrintGeometry g = textPrintGeometry(target.width(), target.height());
    PrintResult result;
    result.pageCount = textPrintPageCount(job.rows);
    if (!target.startDocument(kTextPrintDocumentName)) return result;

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
        target.drawLine(0, g.ruleY, g.width, g.ruleY);
        target.setFont(g.titleFont);
        target.drawText(g.titleX, g.titleY, kTextPrintTitle);
        target.setFont(g.bodyFont);

        for (std::size_t i = 0; i < rows.size() && i < page.count; ++i) {
            const int top = textPrintRowTop(g, static_cast<int>(i));
            for (int c = 0; c < kPrintedColumns; ++c) {
                const std::string_view text = printCellText(rows[i][c]);
                if (!text.empty()) target.drawText(g.columnX[c], top, text, g.columnEnd[c]);
            }
        }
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

#include "print/html_print_job.h"

namespace corvane {

PrintResult runHtmlPrint(HtmlPrintTarget& target, const HtmlPrintJob& job) {
    PrintResult result;
    if (!target.startDocument(kHtmlPrintDocumentName)) return result;
    if (!target.setHtml(job.html)) {
        target.endDocument();
        return result;
    }
    const PrintPageRect rect = htmlPrintPageRect(target.width(), target.height());
    result.pageCount = target.layOut(rect);
    result.outcome = PrintOutcome::Done;
    for (int i = 0; i < result.pageCount; ++i) {
        if (job.control.aborted()) {
            target.abortDocument();
            result.outcome = PrintOutcome::Aborted;
            return result;
        }
        if (!target.startPage()) {
            result.outcome = PrintOutcome::Stopped;
            break;
        }
        if (job.control.status) job.control.status(htmlPrintStatusText(i + 1, result.pageCount));
        const bool printed = target.printPage(i, rect);
        if (!printed || !target.endPage()) {
            result.outcome = PrintOutcome::Stopped;
            break;
        }
        ++result.pagesPrinted;
    }
    target.endDocument();
    return result;
}

}  // namespace corvane

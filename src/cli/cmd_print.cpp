/*
 * Prints a capture file to PDF, either as a plain text listing of the packets or, with --preview,
 * as the HTML page of one table. Both routes share the setup: matching is prepared first, then the
 * file is imported into the AppState, and only then is the PDF made from what the state holds.
 */
#include <QString>
#include <string>
#include <vector>

#include "cli/cli_setup.h"
#include "cli/commands.h"
#include "cli/offscreen_gui.h"
#include "files/log_file.h"
#include "print/preview_page.h"
#include "qtprint/pdf_output.h"

namespace corvane::cli {

namespace {
constexpr const char* kUsage =
    "print FILE --pdf OUT.pdf [--table alerts|counters|arp --preview] [--filter] [--rules FILE] "
    "[--log-dir DIR] [--log-format binary|hex|xml] [--log-max-mb N]";
}  // namespace

int cmdPrint(int argc, char** argv) {
    std::string error;
    auto args = parseArgs(argc, argv, 2,
                          {{"--pdf", "--rules", "--table", "--log-dir", "--log-format", "--log-max-mb"},
                           {"--preview", "--filter", "--verbose"}},
                          error);
    if (!args) return usageError(error, kUsage);
    if (args->positional.size() != 1) return usageError("print needs exactly one FILE", kUsage);
    const auto pdf = args->value("--pdf");
    if (!pdf || pdf->empty()) return usageError("print needs --pdf OUT.pdf", kUsage);
    const auto table = tableOption(*args);
    if (!table) return usageError(kBadTableText, kUsage);
    const PreviewTab tab = *table == "counters" ? PreviewTab::Counters
                           : *table == "arp"    ? PreviewTab::Arp
                                                : PreviewTab::Alerts;
    const bool preview = args->has("--preview");
    // The text job below reads nothing but state.packets, so another table can be had only through
    // the preview page.
    if (!preview && tab != PreviewTab::Alerts)
        return usageError("the text print is of the packet list; --table counters|arp needs --preview", kUsage);

    AppState state;
    CliFrontEnd frontEnd;
    frontEnd.verbose = args->has("--verbose");
    initState(state, frontEnd);
    const bool filter = args->has("--filter");
    // Must precede the import, which is given the same filter flag and matches while it reads. The
    // Counters tab is passed on as well, as it affects what is set up.
    if (!setupMatching(state, *args, filter, tab == PreviewTab::Counters, error)) return failure(error);
    bool stoppedEarly = false;
    const bool imported = importCaptureFile(state, args->positional[0], filter, error, &stoppedEarly);
    // The log's error was shown once when its write failed; the import stopped there.
    const bool logFailed = state.log.writeFailed.load();
    if (filter) closeLog(state);
    frontEnd.flush();
    if (!imported) return failure(error);

    OffscreenGui gui;
    const QString out = QString::fromStdString(*pdf);
    QString pdfError;
    bool written;
    if (preview) {
        written = qtprint::writeHtmlPdf(out, {buildPreviewPage(tab, state).html, {}}, pdfError);
    } else {
        TextPrintJob job;
        job.rows = state.packets.size();
        // Rows are handed over in batches on request, so the listing is never held here as a
        // whole. The lambda refers to state, which must outlive the print.
        job.fetch = [&state](std::size_t first, std::size_t count, std::vector<PrintRow>& rows) {
            // The second test cuts the last batch short: with 1000 rows, first 990 and count 50,
            // it appends rows 990 to 999 and stops.
            for (std::size_t r = first; r < first + count && r < state.packets.size(); ++r) {
                PrintRow& row = rows.emplace_back();
                for (int c = 0; c < kPrintedColumns; ++c) row[c] = state.packets.text(r, c);
            }
        };
        written = qtprint::writeTextPrintPdf(out, job, pdfError);
    }
    if (!written) return failure(pdfError.toStdString());
    // The PDF exists at this point; 1 tells the caller that it may cover only part of the input.
    return stoppedEarly || logFailed ? 1 : 0;
}

}  // namespace corvane::cli

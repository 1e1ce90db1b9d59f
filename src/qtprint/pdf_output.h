#pragma once
// PDF files of the program's prints: the text print of the packet list (42 rows to a page, as on
// paper) and the HTML print of a prepared page. Needs a QGuiApplication (fonts); no display.
#include <QString>

#include "print/html_print_job.h"
#include "print/text_print_job.h"

#include <QPageLayout>

namespace corvane::qtprint {

// The pages of every PDF the program writes: A4 portrait with 10 mm margins at 1200 dots per inch.
inline constexpr int kPdfResolution = 1200;
QPageLayout pdfPageLayout();

// Write the file; on failure false, with error saying why.
bool writeTextPrintPdf(const QString& path, const TextPrintJob& job, QString& error, PrintResult* result = nullptr);
bool writeHtmlPdf(const QString& path, const HtmlPrintJob& job, QString& error, PrintResult* result = nullptr);

}  // namespace corvane::qtprint

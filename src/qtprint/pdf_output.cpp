#include "qtprint/pdf_output.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include "qtprint/painter_targets.h"

namespace corvane::qtprint {

QPageLayout pdfPageLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
}

namespace {

template <class Target, class Job, class Run>
bool writePdf(const QString& path, const Job& job, Run run, QString& error, PrintResult* result) {
    PrintResult outcome;
    {
        QPdfWriter writer(path);
        writer.setResolution(kPdfResolution);
        writer.setPageLayout(pdfPageLayout());
        writer.setCreator(QStringLiteral("Corvane"));
        Target target(writer, {[&writer](const QString& name) { writer.setTitle(name); }, nullptr});
        outcome = run(target, job);
    }
    if (result) *result = outcome;
    if (outcome.outcome == PrintOutcome::NotStarted) {
        error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    if (outcome.outcome == PrintOutcome::Stopped) {
        error = QStringLiteral("writing %1 stopped after %2 of %3 pages")
                    .arg(path)
                    .arg(outcome.pagesPrinted)
                    .arg(outcome.pageCount);
        return false;
    }
    return true;
}

}  // namespace

bool writeTextPrintPdf(const QString& path, const TextPrintJob& job, QString& error, PrintResult* result) {
    return writePdf<PainterTextTarget>(path, job, runTextPrint, error, result);
}

bool writeHtmlPdf(const QString& path, const HtmlPrintJob& job, QString& error, PrintResult* result) {
    return writePdf<DocumentHtmlTarget>(path, job, runHtmlPrint, error, result);
}

}  // namespace corvane::qtprint

#pragma once
// Helpers of the print tests: PDF files read back with pdfinfo and pdftotext, the test's own
// printer chooser, and answering the modal boxes a command opens.
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <utility>

#include "../pdf_text_support.h"
#include "gui/print_jobs.h"

namespace corvane::gui::testing {

using corvane::testing::havePoppler;
using corvane::testing::pdfPageLines;
using corvane::testing::pdfPages;
using corvane::testing::shellStatus;
using corvane::testing::holdsTheHeadings;
using corvane::testing::textPrintPage;
using corvane::testing::TextPrintPage;

// Installs a printer chooser for as long as it lives and removes it again at its end, also when
// an ASSERT leaves the test early, so that no later test calls a chooser whose captures are gone.
class ScopedPrinterChooser {
public:
    explicit ScopedPrinterChooser(PrinterChooser chooser) { setPrinterChooser(std::move(chooser)); }
    ~ScopedPrinterChooser() { reset(); }
    ScopedPrinterChooser(const ScopedPrinterChooser&) = delete;
    ScopedPrinterChooser& operator=(const ScopedPrinterChooser&) = delete;
    // Removes the chooser before the guard's end.
    void reset() { setPrinterChooser({}); }
};

// Arranges for the next modal dialog to be handed to answer, which must close it.
inline void answerNextModal(std::function<void(QWidget*)> answer) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        timer->stop();
        timer->deleteLater();
        answer(modal);
    });
    timer->start();
}

}  // namespace corvane::gui::testing

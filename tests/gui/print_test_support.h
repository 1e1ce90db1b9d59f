#pragma once
// Helpers of the print tests: PDF files read back with pdfinfo and pdftotext, and answering the
// modal boxes a command opens.
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "../pdf_text_support.h"

namespace corvane::gui::testing {

using corvane::testing::havePoppler;
using corvane::testing::pdfPageLines;
using corvane::testing::pdfPages;
using corvane::testing::shellStatus;

// Arranges for the next modal dialog to be handed to answer (which must close it); the texts of
// the dialog's labels are collected into seen.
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

#include "gui/print_preview_window.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextCursor>
#include <QVBoxLayout>

#include "gui/message_box.h"
#include "gui/print_jobs.h"
#include "gui/qt_text.h"
#include "gui/window_geometry.h"
#include "qtprint/painter_targets.h"

namespace corvane::gui {

PrintPreviewWindow::PrintPreviewWindow(QWidget* owner, SettingsStore& settings, std::string pageHtml)
    : QWidget(owner, Qt::Window), settings_(settings), html_(std::move(pageHtml)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Print Preview"));
    setAccessibleName(windowTitle());

    print_ = new QPushButton(tr("Print"), this);
    print_->setObjectName(QStringLiteral("printButton"));
    print_->setAccessibleName(tr("Print"));
    export_ = new QPushButton(tr("Export as PDF..."), this);
    export_->setObjectName(QStringLiteral("exportButton"));
    export_->setAccessibleName(tr("Export as PDF"));
    close_ = new QPushButton(tr("Close"), this);
    close_->setObjectName(QStringLiteral("closeButton"));
    close_->setAccessibleName(tr("Close"));
    view_ = new QTextBrowser(this);
    view_->setAccessibleName(tr("Preview page"));
    view_->setOpenLinks(false);
    // The table is as wide as the page; a horizontal bar would only scroll its margin.
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    qtprint::preparePageDocument(*view_->document(), latin1(html_));
    // The view keeps its cursor in sight, and a document set from outside leaves the cursor at
    // its end: the page opens at its top only with the cursor there.
    view_->moveCursor(QTextCursor::Start);

    // The buttons take the top 34 pixels; the page fills the rest of the window.
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(4, 4, 4, 4);
    buttons->addWidget(print_);
    buttons->addWidget(export_);
    buttons->addWidget(close_);
    buttons->addStretch();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QWidget(this);
    bar->setFixedHeight(34);
    bar->setLayout(buttons);
    column->addWidget(bar);
    column->addWidget(view_);

    connect(print_, &QPushButton::clicked, this, [this] { startHtmlPrint(this, false, html_); });
    connect(export_, &QPushButton::clicked, this, &PrintPreviewWindow::chooseAndExport);
    connect(close_, &QPushButton::clicked, this, &QWidget::close);

    resize(806, 552);  // about 403 x 276 dialog units
    restoreWindowRect(*this, settings_, kCaption);
}

PrintPreviewWindow::~PrintPreviewWindow() = default;

void PrintPreviewWindow::exportPdf(const QString& path) {
    QPointer<PrintPreviewWindow> self(this);
    startHtmlPrint(this, pdfPrinter(path), html_, [self, path](const PrintResult& result) {
        if (result.outcome == PrintOutcome::NotStarted)
            showMessage(self, kMainCaption, tr("Cannot write %1").arg(path), MessageIcon::Warning);
    });
}

void PrintPreviewWindow::chooseAndExport() {
    QFileDialog dialog(this, tr("Export as PDF"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(tr("PDF Files (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.setAccessibleName(tr("Export as PDF"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    exportPdf(dialog.selectedFiles().constFirst());
}

void PrintPreviewWindow::closeEvent(QCloseEvent* event) {
    saveWindowRect(*this, settings_, kCaption);
    event->accept();
}

}  // namespace corvane::gui

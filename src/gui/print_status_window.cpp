#include "gui/print_status_window.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "gui/core_texts.h"
#include "gui/window_geometry.h"
#include "print/text_print_layout.h"

namespace corvane::gui {

PrintStatusWindow::PrintStatusWindow(QWidget* owner, std::shared_ptr<std::atomic<int>> abortFlag,
                                     const QString& printerName)
    : QDialog(owner), abortFlag_(std::move(abortFlag)), owner_(owner) {
    setWindowTitle(tr("Print Status"));
    setAccessibleName(windowTitle());
    setModal(false);

    auto* icon = new QLabel(this);
    icon->setPixmap(QIcon::fromTheme(QStringLiteral("printer"), style()->standardIcon(QStyle::SP_FileDialogDetailedView))
                        .pixmap(32, 32));
    icon->setAccessibleName(tr("Printer"));
    printer_ = new QLabel(printerName, this);
    printer_->setAccessibleName(tr("Printer name"));
    page_ = new QLabel(coreText(kPrintStartingText), this);
    page_->setAccessibleName(tr("Print progress"));
    page_->setMinimumWidth(page_->fontMetrics().horizontalAdvance(QStringLiteral("Printing page 0000 of 0000 ...")));
    cancel_ = new QPushButton(tr("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("cancelButton"));
    cancel_->setAccessibleName(tr("Cancel"));
    cancel_->setDefault(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(printer_, 0, 1);
    grid->addWidget(page_, 1, 1);
    grid->addWidget(cancel_, 2, 0, 1, 2, Qt::AlignHCenter);
    connect(cancel_, &QPushButton::clicked, this, &PrintStatusWindow::reject);
    adjustSize();
    centreOnScreen(*this);
}

QString PrintStatusWindow::printerText() const { return printer_->text(); }
QString PrintStatusWindow::pageText() const { return page_->text(); }
void PrintStatusWindow::setPageText(const QString& text) { page_->setText(text); }

void PrintStatusWindow::reject() {
    abortFlag_->store(1);
    if (owner_) owner_->setEnabled(true);
    QDialog::reject();
}

void PrintStatusWindow::finish() { accept(); }

}  // namespace corvane::gui

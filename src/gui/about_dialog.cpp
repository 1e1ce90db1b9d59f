#include "gui/about_dialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "gui/window_geometry.h"

namespace corvane::gui {

namespace {

// The logo is the program's own resource image.
const char* const kAboutPage =
    "<html><body bgcolor=\"#ffffff\">"
    "<img src=\":/logo.png\" align=\"right\">"
    "<font size=\"5\" color=\"#000099\"><b>Corvane</b></font><br>"
    "Version " CORVANE_VERSION "<br>"
    "Released: Jan 07, 2003"
    "</body></html>";

}  // namespace

AboutDialog::AboutDialog(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("Corvane"));
    setAccessibleName(QStringLiteral("Corvane"));
    page_ = new QTextBrowser(this);
    page_->setAccessibleName(QStringLiteral("About Corvane"));
    page_->setHtml(QString::fromLatin1(kAboutPage));
    page_->setOpenLinks(false);
    QPalette p = page_->palette();
    p.setColor(QPalette::Base, Qt::white);
    page_->setPalette(p);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setAccessibleName(QStringLiteral("Close"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(page_);
    layout->addLayout(buttons);
    resize(360, 200);
    centreOnScreen(*this);
}

}  // namespace corvane::gui

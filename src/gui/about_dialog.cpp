#include "gui/about_dialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "gui/window_geometry.h"

namespace corvane::gui {

namespace {

// The logo is the program's own resource image.
QString aboutPage() {
    return QStringLiteral("<html><body bgcolor=\"#ffffff\">"
                          "<img src=\":/logo.png\" align=\"right\">"
                          "<font size=\"5\" color=\"#000099\"><b>Corvane</b></font><br>") +
           AboutDialog::tr("Version %1").arg(QStringLiteral(CORVANE_VERSION)) + QStringLiteral("<br>") +
           AboutDialog::tr("Released: Jan 07, 2003") + QStringLiteral("</body></html>");
}

}  // namespace

AboutDialog::AboutDialog(QWidget* owner) : QDialog(owner) {
    setWindowTitle(tr("Corvane"));
    setAccessibleName(tr("Corvane"));
    page_ = new QTextBrowser(this);
    page_->setAccessibleName(tr("About Corvane"));
    page_->setHtml(aboutPage());
    page_->setOpenLinks(false);
    QPalette p = page_->palette();
    p.setColor(QPalette::Base, Qt::white);
    page_->setPalette(p);
    auto* close = new QPushButton(tr("Close"), this);
    close->setAccessibleName(tr("Close"));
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

#include "gui/help_window.h"

#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "gui/window_geometry.h"

namespace corvane::gui {

namespace {
QPointer<HelpWindow> g_open;
}  // namespace

HelpWindow* HelpWindow::showPage(QWidget* owner, const QString& pagePath) {
    if (!g_open) g_open = new HelpWindow(owner, pagePath);
    g_open->show();
    g_open->raise();
    g_open->activateWindow();
    return g_open;
}

HelpWindow::HelpWindow(QWidget* owner, const QString& pagePath) : QWidget(owner, Qt::Window) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Help"));
    setAccessibleName(tr("Help"));
    browser_ = new QTextBrowser(this);
    browser_->setAccessibleName(tr("Help page"));
    // Links within the page are followed here; links to the web go to no browser (there is none).
    browser_->setOpenExternalLinks(false);
    browser_->setSource(QUrl::fromLocalFile(pagePath));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(720, 600);
    centreOnScreen(*this);
}

}  // namespace corvane::gui

#include "gui/widgets/page_browser.h"

#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QUrl>

namespace corvane::gui {

PageBrowser::PageBrowser(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

void PageBrowser::showPage(const QString& html, bool keepScroll) {
    QScrollBar* bar = verticalScrollBar();
    const int position = bar->value();
    setHtml(html);
    if (keepScroll) bar->setValue(position);
}

QVariant PageBrowser::loadResource(int type, const QUrl& name) {
    // "RES:logo.png" names an image among the program's resources, whatever its case.
    if (name.scheme().compare(QLatin1String("res"), Qt::CaseInsensitive) == 0) {
        const QString path = QStringLiteral(":/") + name.path().toLower();
        if (type == QTextDocument::ImageResource && QFile::exists(path)) return QImage(path);
        return {};
    }
    return {};
}

}  // namespace corvane::gui

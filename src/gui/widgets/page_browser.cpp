#include "gui/widgets/page_browser.h"

#include <QFile>
#include <QHash>
#include <QImage>
#include <QScrollBar>
#include <QUrl>

namespace corvane::gui {

PageBrowser::PageBrowser(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    // A bar that comes and goes with each page would change the width and lay the page out twice.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The pages are plain Latin text: skipping the shaper halves the cost of laying them out and
    // painting them, which every Next, Previous and typed digit pays.
    QFont font = document()->defaultFont();
    font.setStyleStrategy(QFont::PreferNoShaping);
    document()->setDefaultFont(font);
    document()->setUndoRedoEnabled(false);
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
        if (type != QTextDocument::ImageResource) return {};
        // Decoded once: every page shows the same few images.
        static QHash<QString, QImage> images;
        const QString path = QStringLiteral(":/") + name.path().toLower();
        auto found = images.constFind(path);
        if (found == images.constEnd()) found = images.insert(path, QFile::exists(path) ? QImage(path) : QImage());
        if (found->isNull()) return {};
        return *found;
    }
    return {};
}

}  // namespace corvane::gui

#include "qtprint/painter_targets.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QImage>
#include <QUrl>
#include <cmath>

namespace corvane::qtprint {

bool PainterDocument::startDocument(std::string_view name) {
    if (hooks_.nameDocument) hooks_.nameDocument(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    firstPage_ = true;
    return painter_.begin(&device_);
}

bool PainterDocument::startPage() {
    // The device opens with its first page; every later page is a new one.
    if (firstPage_) {
        firstPage_ = false;
        return true;
    }
    return device_.newPage();
}

void PainterDocument::endDocument() {
    if (painter_.isActive()) painter_.end();
}

void PainterDocument::abortDocument() {
    if (hooks_.abort) hooks_.abort();
    if (painter_.isActive()) painter_.end();
}

QFont printFont(const PrintFont& wanted, QPaintDevice& device) {
    QFont font(QString::fromUtf8(wanted.family.data(), static_cast<qsizetype>(wanted.family.size())));
    font.setWeight(static_cast<QFont::Weight>(wanted.weight));
    // Plain left-to-right text: no shaping, so no ligatures either, and the text reads back from
    // the PDF letter for letter.
    font.setStyleStrategy(QFont::PreferNoShaping);
    const int height = std::max(1, wanted.height);
    font.setPixelSize(height);
    const int line = QFontMetrics(font, &device).height();
    if (line > 0 && line != height) font.setPixelSize(std::max(1, height * height / line));
    return font;
}

void PainterTextTarget::setFont(const PrintFont& font) {
    QPainter& p = doc_.painter();
    p.setFont(printFont(font, doc_.device()));
    ascent_ = p.fontMetrics().ascent();
}

void PainterTextTarget::drawLine(int x0, int y0, int x1, int y1) {
    QPainter& p = doc_.painter();
    // A hairline is too faint on paper of high resolution: the rule is a point wide.
    QPen pen(Qt::black);
    pen.setWidth(std::max(1, doc_.device().logicalDpiY() / 72));
    p.setPen(pen);
    p.drawLine(x0, y0, x1, y1);
}

int PainterTextTarget::textWidth(std::string_view text) {
    const QString s = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    // Rounded up, so a column measured by it holds its widest text whole.
    return static_cast<int>(std::ceil(QFontMetricsF(doc_.painter().font(), &doc_.device()).horizontalAdvance(s)));
}

void PainterTextTarget::drawText(int x, int top, std::string_view text, int right) {
    QPainter& p = doc_.painter();
    p.setPen(Qt::black);
    const QString s = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
    const int room = right - x;
    const qreal width = room > 0 ? p.fontMetrics().horizontalAdvance(s) : 0;
    if (room <= 0 || width <= room) {
        p.drawText(x, top + ascent_, s);
        return;
    }
    // Too wide for its column: condense it, and cut what is still too wide at the column's end.
    const qreal scale = std::max(kMostCondensed, room / width);
    p.save();
    p.setClipRect(QRect(x, top, room, p.fontMetrics().height()), Qt::IntersectClip);
    p.translate(x, top + ascent_);
    p.scale(scale, 1.0);
    p.drawText(0, 0, s);
    p.restore();
}

void preparePageDocument(QTextDocument& document, const QString& html) {
    const QImage logo(QStringLiteral(":/logo.png"));
    if (!logo.isNull()) document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("RES:logo.png")), logo);
    // No ligatures: the pages hold names and addresses that must read back letter for letter
    // (copied from a PDF, searched for).
    QFont font = document.defaultFont();
    font.setStyleStrategy(QFont::PreferNoShaping);
    document.setDefaultFont(font);
    document.setHtml(html);
}

bool DocumentHtmlTarget::setHtml(std::string_view html) {
    preparePageDocument(text_, QString::fromLatin1(html.data(), static_cast<qsizetype>(html.size())));
    return true;
}

int DocumentHtmlTarget::layOut(const PrintPageRect& rect) {
    // Lay out for the printer, so point sizes and images scale to its resolution.
    text_.documentLayout()->setPaintDevice(&doc_.device());
    text_.setDocumentMargin(0);
    text_.setPageSize(QSizeF(rect.width(), rect.height()));
    return text_.pageCount();
}

bool DocumentHtmlTarget::printPage(int index, const PrintPageRect& rect) {
    QPainter& p = doc_.painter();
    const QSizeF page = text_.pageSize();
    p.save();
    p.translate(rect.left, rect.top - index * page.height());
    const QRectF view(0, index * page.height(), page.width(), page.height());
    p.setClipRect(view);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = view;
    context.palette.setColor(QPalette::Text, Qt::black);
    text_.documentLayout()->draw(&p, context);
    p.restore();
    return true;
}

}  // namespace corvane::qtprint

#include "gui/widgets/hex_editor_widget.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

namespace corvane::gui {

namespace {

HexKey keyOf(int key) {
    switch (key) {
        case Qt::Key_PageUp: return HexKey::PageUp;
        case Qt::Key_Home: return HexKey::Home;
        case Qt::Key_Left: return HexKey::Left;
        case Qt::Key_Up: return HexKey::Up;
        case Qt::Key_Right: return HexKey::Right;
        case Qt::Key_Down: return HexKey::Down;
        default: return HexKey::Other;
    }
}

}  // namespace

HexEditorWidget::HexEditorWidget(QWidget* parent) : QAbstractScrollArea(parent) {
    QFont font(QStringLiteral("Courier"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(12);
    if (!QFontInfo(font).fixedPitch()) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPixelSize(12);
    }
    font.setStyleStrategy(QFont::PreferNoShaping);  // one glyph per character cell, no shaper needed
    setFont(font);
    viewport()->setFont(font);
    const QFontMetrics metrics(font);
    cellWidth_ = metrics.horizontalAdvance(QLatin1Char('0'));
    lineHeight_ = metrics.height();
    ascent_ = metrics.ascent();

    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette p = viewport()->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    viewport()->setPalette(p);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::ArrowCursor);
    setAccessibleName(tr("Packet bytes"));
    setWindowTitle(tr("Packet Generator"));
}

void HexEditorWidget::replaceLines(HexLines lines) {
    setHexEditorLines(editor_, std::move(lines));
    updateScrollBar();
    changed();
}

void HexEditorWidget::changed() {
    viewport()->update();
    // What a screen reader says about the caret: the byte it is on and its value.
    QString where = tr("No byte");
    if (const std::optional<HexCaretByte> byte = hexCaretByte(editor_)) {
        const HexLine& l = editor_.lines.lines[byte->line];
        const int first = byte->firstDigitColumn;
        where = tr("Byte %1 of %2: %3%4")
                    .arg(byte->index() + 1)
                    .arg(editor_.lines.frameSize)
                    .arg(QLatin1Char(l[static_cast<std::size_t>(first)]))
                    .arg(QLatin1Char(l[static_cast<std::size_t>(first + 1)]));
    }
    if (accessibleDescription() != where) setAccessibleDescription(where);
}

void HexEditorWidget::setBlankFrame(std::size_t n) { replaceLines(blankHexLines(n)); }

void HexEditorWidget::setFrame(std::span<const std::uint8_t> bytes) { replaceLines(hexLinesFromBytes(bytes)); }

void HexEditorWidget::rewriteFrame(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != editor_.lines.frameSize) {
        setFrame(bytes);
        return;
    }
    editor_.lines = hexLinesFromBytes(bytes);
    changed();
}

QString HexEditorWidget::lineText(std::size_t line) const {
    if (line >= editor_.lines.lines.size()) return {};
    const HexLine& l = editor_.lines.lines[line];
    return QString::fromLatin1(l.data(), static_cast<qsizetype>(l.size()));
}

void HexEditorWidget::updateScrollBar() {
    syncingBar_ = true;
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, static_cast<int>(hexScrollMax(editor_.lines.lines.size(), editor_.linesThatFit)));
    bar->setPageStep(static_cast<int>(std::max<std::size_t>(editor_.linesThatFit, 1)));
    bar->setSingleStep(1);
    bar->setValue(static_cast<int>(editor_.firstLine));
    syncingBar_ = false;
}

void HexEditorWidget::scrollContentsBy(int, int) {
    if (syncingBar_) return;
    // Every scroll request reaches the model as the bar's new position, held to its range there.
    if (scrollHexEditor(editor_, HexScroll::Thumb, static_cast<std::size_t>(verticalScrollBar()->value())))
        changed();
    updateScrollBar();
}

void HexEditorWidget::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    resizeHexEditor(editor_, static_cast<std::size_t>(std::max(0, viewport()->height() / lineHeight_)));
    updateScrollBar();
}

void HexEditorWidget::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Qt::white);
    painter.setPen(Qt::black);
    const auto& lines = editor_.lines.lines;
    const std::size_t first = editor_.firstLine;
    for (std::size_t k = 0; k < editor_.linesThatFit && first + k < lines.size(); ++k) {
        const HexLine& line = lines[first + k];
        painter.drawText(0, static_cast<int>(k) * lineHeight_ + ascent_,
                         QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size())));
    }
    if (hasFocus()) {
        // The caret: one character cell, inverted.
        const QRect cell(editor_.caret.column * cellWidth_, static_cast<int>(editor_.caret.line) * lineHeight_,
                         cellWidth_, lineHeight_);
        painter.fillRect(cell, Qt::black);
        const std::size_t line = first + editor_.caret.line;
        if (line < lines.size()) {
            painter.setPen(Qt::white);
            painter.drawText(cell.left(), cell.top() + ascent_,
                             QString(QLatin1Char(lines[line][static_cast<std::size_t>(editor_.caret.column)])));
        }
    }
}

void HexEditorWidget::keyPressEvent(QKeyEvent* event) {
    // The editor takes every key while it has the focus (Tab still moves the focus on, so the
    // window stays usable from the keyboard).
    event->accept();
    const QString text = event->text();
    if (text.size() == 1 && text.at(0).isPrint()) {
        if (typeHexChar(editor_, text.at(0).toLatin1())) {
            changed();
            Q_EMIT frameEdited();
        }
        return;
    }
    if (pressHexKey(editor_, keyOf(event->key()))) changed();
}

void HexEditorWidget::mousePressEvent(QMouseEvent* event) {
    // A click gives the editor the focus; the caret stays where it was.
    setFocus(Qt::MouseFocusReason);
    event->accept();
}

void HexEditorWidget::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void HexEditorWidget::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

QSize HexEditorWidget::sizeHint() const {
    return {static_cast<int>(kHexLineLength) * cellWidth_ + verticalScrollBar()->sizeHint().width() + 4,
            8 * lineHeight_};
}

}  // namespace corvane::gui

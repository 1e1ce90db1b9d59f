#include "gui/widgets/split_pane.h"

#include <QMouseEvent>

#include "settings/splitter_layout.h"

namespace corvane::gui {

SplitPane::SplitPane(int paneTop, QWidget* parent) : QWidget(parent), paneTop_(paneTop) {
    setMouseTracking(true);
    setAccessibleName(tr("Splitter"));
}

void SplitPane::setWidgets(QWidget* header, QWidget* upper, QWidget* lower) {
    header_ = header;
    upper_ = upper;
    lower_ = lower;
    for (QWidget* w : {header, upper, lower})
        if (w) w->setParent(this);
    layOut();
}

void SplitPane::setSplitterPosition(int y) {
    splitter_ = y;
    layOut();
}

void SplitPane::layOut() {
    if (header_) header_->setGeometry(0, 0, width(), paneTop_);
    const auto layout = layoutSplit(height(), splitter_, paneTop_);
    if (!layout) return;
    splitter_ = layout->splitter;
    if (upper_) upper_->setGeometry(0, layout->upperTop, width(), layout->upperHeight);
    if (lower_) lower_->setGeometry(0, layout->lowerTop, width(), layout->lowerHeight);
}

void SplitPane::resizeEvent(QResizeEvent*) { layOut(); }

void SplitPane::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // The press grabs the mouse, so moves outside the band keep arriving until the release.
    setCursor(Qt::SizeVerCursor);
    dragging_ = true;
}

void SplitPane::mouseMoveEvent(QMouseEvent* event) {
    const int y = qRound(event->position().y());
    if (!splitterCursorAt(y)) {
        if (!dragging_) unsetCursor();
        return;
    }
    setCursor(Qt::SizeVerCursor);
    const bool leftOnly = event->buttons() == Qt::LeftButton && event->modifiers() == Qt::NoModifier;
    if (const auto to = splitterDragTo(y, height(), dragging_, leftOnly)) {
        splitter_ = *to;
        layOut();
    }
}

void SplitPane::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) dragging_ = false;
}

}  // namespace corvane::gui

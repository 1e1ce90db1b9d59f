#include "gui/widgets/traffic_graph_widget.h"

#include <QMouseEvent>
#include <QPainter>

namespace corvane::gui {

TrafficGraphWidget::TrafficGraphWidget(QWidget* parent) : QWidget(parent), picture_(200, 200) {
    setFixedSize(kTrafficGraphWidth, kTrafficGraphHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);  // the paint covers everything
    setAccessibleName(QStringLiteral("Traffic graph"));
    setAccessibleDescription(QStringLiteral("Throughput of the last 30 seconds. Left click lowers the scale, right click raises it."));
    redraw();
}

void TrafficGraphWidget::addSample(std::int32_t sample) {
    addTrafficSample(graph_, sample);
    redraw();
    update();
}

void TrafficGraphWidget::redraw() {
    picture_.fill(Qt::black);
    QPainter p(&picture_);
    p.setPen(QColor(0x00, 0x80, 0x00));
    for (int y = kTrafficGridStep; y < height(); y += kTrafficGridStep) p.drawLine(0, y, width() - 1, y);
    for (int x = kTrafficGridStep; x < width(); x += kTrafficGridStep) p.drawLine(x, 0, x, height() - 1);
    for (int i = 0; i < kTrafficSamples; ++i) {
        const TrafficBar bar = trafficBar(graph_, i);
        p.fillRect(QRect(QPoint(bar.left, bar.top), QPoint(bar.right - 1, bar.bottom - 1)), Qt::white);
    }
}

void TrafficGraphWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, picture_);
}

void TrafficGraphWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) lowerTrafficScale(graph_);
    if (event->button() == Qt::RightButton) raiseTrafficScale(graph_);
    QWidget::mouseReleaseEvent(event);
}

}  // namespace corvane::gui

#include "gui/widgets/traffic_graph_widget.h"

#include <QMouseEvent>
#include <QPainter>

namespace corvane::gui {

TrafficGraphWidget::TrafficGraphWidget(QWidget* parent) : QWidget(parent), picture_(200, 200) {
    setFixedSize(kTrafficGraphWidth, kTrafficGraphHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);  // the paint covers everything
    setAccessibleName(tr("Traffic graph"));
    setAccessibleDescription(tr("Throughput of the last 30 seconds. Left click lowers the scale, right click raises it."));
    redraw();
}

void TrafficGraphWidget::addSample(std::int32_t sample) {
    addTrafficSample(graph_, sample);
    redraw();
    update();
}

void TrafficGraphWidget::redraw() {
    // Drawn at the screen's pixel density, so bars and label stay sharp at any scale factor.
    const qreal ratio = devicePixelRatioF();
    if (picture_.devicePixelRatio() != ratio) {
        picture_ = QPixmap(QSize(200, 200) * ratio);
        picture_.setDevicePixelRatio(ratio);
    }
    picture_.fill(Qt::black);
    QPainter p(&picture_);
    p.setPen(QColor(0x00, 0x80, 0x00));
    for (int y = kTrafficGridStep; y < height(); y += kTrafficGridStep) p.drawLine(0, y, width() - 1, y);
    for (int x = kTrafficGridStep; x < width(); x += kTrafficGridStep) p.drawLine(x, 0, x, height() - 1);
    for (int i = 0; i < kTrafficSamples; ++i) {
        const TrafficBar bar = trafficBar(graph_, i);
        p.fillRect(QRect(QPoint(bar.left, bar.top), QPoint(bar.right - 1, bar.bottom - 1)), Qt::white);
    }
    // The axis label: what the top of the graph stands for, on a black plate at the top right
    // (the oldest seconds are at the left, the newest bars under the label are still seen below).
    QFont font = this->font();
    font.setPixelSize(10);
    p.setFont(font);
    const QString label = scaleLabel();
    const QFontMetrics fm(font);
    const QRect plate(width() - fm.horizontalAdvance(label) - 5, 0, fm.horizontalAdvance(label) + 5, fm.height() + 1);
    p.fillRect(plate, Qt::black);
    p.setPen(QColor(0x00, 0xC0, 0x00));
    p.drawText(plate.adjusted(2, 0, -2, 0), Qt::AlignRight | Qt::AlignVCenter, label);
    setToolTip(tr("Top of the graph: %1").arg(label));
}

QString TrafficGraphWidget::scaleLabel() const { return QString::fromStdString(trafficRangeLabel(graph_)); }

void TrafficGraphWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, picture_);
}

void TrafficGraphWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) lowerTrafficScale(graph_);
    if (event->button() == Qt::RightButton) raiseTrafficScale(graph_);
    // The label says the new scale at once; the bars follow it with the next sample.
    QWidget::mouseReleaseEvent(event);
}

}  // namespace corvane::gui

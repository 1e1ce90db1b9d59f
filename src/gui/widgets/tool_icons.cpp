#include "gui/widgets/tool_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace corvane::gui {

namespace {

QPixmap canvas(int size) {
    QPixmap p(size, size);
    p.fill(Qt::transparent);
    return p;
}

}  // namespace

QIcon goodOutcomeIcon() {
    QPixmap p = canvas(16);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0, 150, 0), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath tick;
    tick.moveTo(2.5, 8.5);
    tick.lineTo(6.5, 12.5);
    tick.lineTo(13.5, 3.5);
    g.drawPath(tick);
    return QIcon(p);
}

QIcon failedOutcomeIcon() {
    QPixmap p = canvas(16);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(210, 0, 0), 2.6, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    g.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    return QIcon(p);
}

QIcon copyListIcon() {
    QPixmap p = canvas(32);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // A clipboard with a sheet of lines.
    g.setPen(QPen(QColor(90, 60, 20), 1.5));
    g.setBrush(QColor(190, 140, 70));
    g.drawRoundedRect(QRectF(5.5, 4.5, 21, 25), 2, 2);
    g.setPen(QPen(QColor(110, 110, 110), 1));
    g.setBrush(Qt::white);
    g.drawRect(QRectF(8.5, 8.5, 15, 18));
    g.setBrush(QColor(150, 150, 150));
    g.drawRoundedRect(QRectF(11.5, 2.5, 9, 5), 1.5, 1.5);
    g.setPen(QPen(QColor(40, 70, 160), 1.2));
    for (int y = 12; y <= 23; y += 3) g.drawLine(QPointF(10.5, y + 0.5), QPointF(21.5, y + 0.5));
    return QIcon(p);
}

}  // namespace corvane::gui

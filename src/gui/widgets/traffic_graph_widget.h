#pragma once
// The traffic graph: black field, green grid every 10 pixels, one white bar per second of the last
// 30, drawn to scale, and the throughput the top stands for as a label. A left click lowers the
// scale, a right click raises it; the bars show the new scale with the next sample.
#include <QPixmap>
#include <QWidget>

#include "app/traffic_graph.h"

namespace corvane::gui {

class TrafficGraphWidget : public QWidget {
    Q_OBJECT
public:
    explicit TrafficGraphWidget(QWidget* parent = nullptr);

    void addSample(std::int32_t sample);
    const TrafficGraph& graph() const { return graph_; }
    // The axis label as drawn ("972.8 kbps").
    QString scaleLabel() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void redraw();

    TrafficGraph graph_;
    QPixmap picture_;  // everything is drawn here first, then copied to the window
};

}  // namespace corvane::gui

#pragma once
// The client area of the decoder window and the packet generator: a header row at the top (the
// toolbar, or the size box and buttons), an upper and a lower pane, and between the panes a
// 3-pixel band the user drags with the left mouse button alone.
#include <QWidget>

namespace corvane::gui {

class SplitPane : public QWidget {
    Q_OBJECT
public:
    // paneTop: where the upper pane starts (the header fills the rows above it).
    SplitPane(int paneTop, QWidget* parent = nullptr);

    void setWidgets(QWidget* header, QWidget* upper, QWidget* lower);
    int splitterPosition() const { return splitter_; }
    // Sets the position and lays the panes out again.
    void setSplitterPosition(int y);
    bool dragging() const { return dragging_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void layOut();

    int paneTop_;
    int splitter_ = 300;
    bool dragging_ = false;
    QWidget* header_ = nullptr;
    QWidget* upper_ = nullptr;
    QWidget* lower_ = nullptr;
};

}  // namespace corvane::gui

#include "gui/widgets/whole_text_tool_tip.h"

#include <QEvent>
#include <QLabel>

namespace corvane::gui {

namespace {

// Decides as the tooltip is asked for, so that every later text and every resize count.
class CutTextToolTip final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ToolTip) {
            auto* label = static_cast<QLabel*>(watched);
            label->setToolTip(labelTextCut(*label) ? label->text() : QString());
        }
        return false;
    }
};

}  // namespace

bool labelTextCut(const QLabel& label) {
    const int room = label.contentsRect().width() - 2 * label.margin() - 2 * std::max(0, label.indent());
    return label.fontMetrics().horizontalAdvance(label.text()) > room;
}

void showCutTextInToolTip(QLabel* label) {
    if (!label) return;
    label->installEventFilter(new CutTextToolTip(label));
}

}  // namespace corvane::gui

#include "gui/widgets/tool_status_bar.h"

#include "gui/widgets/whole_text_tool_tip.h"

namespace corvane::gui {

ToolStatusBar::ToolStatusBar(QWidget* parent, int firstWidth) : QStatusBar(parent) {
    setSizeGripEnabled(true);
    auto* first = new TextPartLabel(tr("Status"), this);
    parts_.push_back(first);
    if (firstWidth > 0) {
        first->setFixedWidth(firstWidth);
        addWidget(first);
        auto* second = new TextPartLabel(tr("Result"), this);
        parts_.push_back(second);
        addWidget(second, 1);
    } else {
        addWidget(first, 1);
    }
    for (QLabel* label : parts_) showCutTextInToolTip(label);
}

void ToolStatusBar::setPart(int part, const QString& text) {
    if (part >= 0 && part < static_cast<int>(parts_.size())) parts_[static_cast<std::size_t>(part)]->setText(text);
}

QString ToolStatusBar::part(int part) const {
    if (part < 0 || part >= static_cast<int>(parts_.size())) return {};
    return parts_[static_cast<std::size_t>(part)]->text();
}

}  // namespace corvane::gui

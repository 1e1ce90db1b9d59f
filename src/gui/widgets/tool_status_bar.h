#pragma once
// The status bar of a tool window: one part, or two parts of which the first ends a given number
// of pixels from the left; with a size grip.
#include <vector>

#include <QStatusBar>

#include "gui/widgets/text_part_label.h"

namespace corvane::gui {

class ToolStatusBar : public QStatusBar {
    Q_OBJECT
public:
    // firstWidth 0: one part across the bar.
    explicit ToolStatusBar(QWidget* parent, int firstWidth = 0);
    void setPart(int part, const QString& text);
    QString part(int part) const;

private:
    std::vector<TextPartLabel*> parts_;
};

}  // namespace corvane::gui

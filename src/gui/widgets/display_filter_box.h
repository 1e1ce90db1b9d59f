#pragma once
// The display filter's box above the packet list: the expression, and beside it what the rule
// parser finds wrong with it, checked as the user types. A valid expression is applied once the
// user pauses typing or presses Enter; Escape clears the box and shows every row again.
#include <optional>

#include <QWidget>

#include "capture/display_filter.h"

class QLabel;
class QLineEdit;
class QTimer;

namespace corvane {
struct RuleTextStore;
}

namespace corvane::gui {

class DisplayFilterBox : public QWidget {
    Q_OBJECT
public:
    // declarations: the rule texts whose variables a header may use (read at each check).
    DisplayFilterBox(const RuleTextStore* declarations, QWidget* parent = nullptr);

    QLineEdit* edit() const { return edit_; }
    // The filter last applied (none: every row).
    const std::optional<DisplayFilter>& applied() const { return applied_; }
    // Applies the box's expression now, if it is valid.
    void applyNow();
    // Empties the box and shows every row.
    void clear();

Q_SIGNALS:
    // applied() changed.
    void filterApplied();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Checks the text; shows its error and returns the filter when valid.
    std::optional<DisplayFilter> check();
    void apply(std::optional<DisplayFilter> filter);

    const RuleTextStore* declarations_;
    QLineEdit* edit_ = nullptr;
    QLabel* error_ = nullptr;
    QTimer* pause_ = nullptr;
    std::optional<DisplayFilter> applied_;
    QString appliedText_;
};

}  // namespace corvane::gui

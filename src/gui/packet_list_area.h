#pragma once
// The Alerts page of the main window: the display filter's box above the packet list, the Find
// bar (Ctrl+F) and the list, whose column headings sort the view (again to reverse, a third time
// back to capture order). A status-bar part says "N of M rows shown" while a filter is set.
// Sorting, filtering and finding are the core's (PacketListView, row_find); this page wires them
// to the table and keeps the selected row selected across them.
#include <optional>

#include <QWidget>

class QAction;
class QLabel;
class QStatusBar;
class QTableView;

namespace corvane {
class PacketList;
struct RuleTextStore;
}  // namespace corvane

namespace corvane::gui {

class DisplayFilterBox;
class FindBar;
class PacketListModel;

class PacketListArea : public QWidget {
    Q_OBJECT
public:
    PacketListArea(QTableView* view, PacketListModel* model, const PacketList& packets, const RuleTextStore* declarations,
                   QStatusBar* statusBar, QWidget* parent = nullptr);

    DisplayFilterBox* filterBox() const { return filter_; }
    // Finds the next (or previous) row holding the find bar's word and selects it.
    bool findNext(bool backward = false);
    // The list row selected in the view.
    std::optional<std::size_t> selectedListRow() const;
    // Selects a list row the view shows and scrolls to it; false when the view does not show it.
    bool selectListRow(std::size_t row);
    // True when the display filter passes the list row (the view shows it once taken in).
    bool passes(std::size_t row) const;

private:
    void updateShownRows();

    QTableView* view_;
    PacketListModel* model_;
    const PacketList& packets_;
    DisplayFilterBox* filter_ = nullptr;
    FindBar* find_ = nullptr;
    QLabel* shownLabel_ = nullptr;
    QAction* findAction_ = nullptr;
    std::optional<std::size_t> keptRow_;  // the selection across a rebuild of the view
};

}  // namespace corvane::gui

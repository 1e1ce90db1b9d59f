#pragma once
// The packet list as a table model: a view over the core's packet list. Without a sort or a
// display filter it holds nothing per row, only the number of rows it has announced; with one, it
// holds the core's PacketListView (four bytes a shown row). New rows are announced in one batch
// (announcePublishedRows, run by the row pump), never one by one, and go to their places in a sorted or filtered view.
//
// Two numberings: a view row is a row of this model as the table shows it; a list row is a row
// of the core's packet list, in capture order (what Decode, the tools, printing and saving use).
#include <functional>
#include <optional>
#include <string_view>

#include <QAbstractTableModel>
#include <QElapsedTimer>
#include <QTimer>

#include "capture/packet_list_view.h"

namespace corvane {
class PacketList;
}

namespace corvane::gui {

class PacketListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit PacketListModel(const PacketList& packets, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Sorts the view by a column (never the core's list); a column below 0 is capture order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Shows only the rows the filter passes; none shows every row.
    void setDisplayFilter(std::optional<DisplayFilter> filter);
    const PacketListView& view() const { return view_; }

    // Announces the rows published since the last call; returns how many list rows were taken in.
    std::size_t announcePublishedRows();
    // Shows no rows and announces none until attachRows, while the core's list is cleared (the
    // view must not read released rows).
    void detachRows();
    void attachRows();
    // List rows taken in (shown or not), in capture order.
    std::size_t shownRows() const { return view_.covered(); }
    // The list row of a view row below rowCount(), and the view row of a list row (none when the
    // filter hides it or it has not been taken in).
    std::size_t listRow(int viewRow) const { return view_.rowAt(static_cast<std::size_t>(viewRow)); }
    std::optional<int> viewRow(std::size_t listRow) const;
    // The host names of resolved addresses changed: the Source and Destination cells of the shown
    // rows are read again. A filter on the texts is applied anew, at most about once a second
    // (names arrive one by one while a resolution runs, and a million rows take a while).
    void namesChanged();
    // A cell of a list row taken in, as the core's list holds it (single-byte characters), valid
    // until the list is cleared; empty outside those rows and the columns.
    std::string_view cellView(std::size_t row, int column) const;
    QString cellText(std::size_t row, int column) const;

Q_SIGNALS:
    // The view was made anew (a sort, a filter, names under a filter): selections are gone.
    void viewRebuilt();
    // announcePublishedRows took list rows in, whether or not the view shows them.
    void rowsTakenIn();

private:
    void rebuild(const std::function<void()>& change = {});

    void rebuildForNames();

    const PacketList& packets_;
    PacketListView view_;
    QTimer namesTimer_;
    QElapsedTimer lastNamesRebuild_;
    qint64 namesRebuildMs_ = 0;
    std::size_t announced_ = 0;  // view rows the table has been told of
    bool detached_ = false;
};

}  // namespace corvane::gui

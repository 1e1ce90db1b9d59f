#pragma once
// The packet list as a table model: a view over the core's packet list that holds nothing per row,
// only the number of rows it has announced. New rows are announced in one batch (showPublished),
// never one by one.
#include <string_view>

#include <QAbstractTableModel>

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

    // Announces the rows published since the last call; returns how many were added.
    std::size_t showPublished();
    // Shows no rows and announces none until attachRows, while the core's list is cleared (the
    // view must not read released rows).
    void detachRows();
    void attachRows();
    std::size_t shownRows() const { return shown_; }
    // The host names of resolved addresses changed: the Source and Destination cells of the shown
    // rows are read again.
    void namesChanged();
    // A shown cell's text as the core's list holds it (single-byte characters), valid until the
    // list is cleared; empty outside the shown rows and the columns.
    std::string_view cellView(std::size_t row, int column) const;
    QString cellText(std::size_t row, int column) const;

private:
    const PacketList& packets_;
    std::size_t shown_ = 0;
    bool detached_ = false;
};

}  // namespace corvane::gui

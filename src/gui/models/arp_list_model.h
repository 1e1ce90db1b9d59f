#pragma once
// The ARP list: one row per sender pair of the core's ARP table, in order of first appearance.
#include <QAbstractTableModel>

namespace corvane {
struct ArpTable;
}

namespace corvane::gui {

class ArpListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ArpListModel(const ArpTable& table, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Takes in the table as it stands: new rows and changed counts; reset after the table was
    // emptied.
    void refresh(bool reset);

private:
    const ArpTable& table_;
    std::size_t shown_ = 0;
};

}  // namespace corvane::gui

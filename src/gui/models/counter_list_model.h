#pragma once
// The counters list: the 256 counter slots, one row each, texts from the core's counter table.
#include <QAbstractTableModel>

namespace corvane {
struct CounterTable;
}

namespace corvane::gui {

class CounterListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit CounterListModel(const CounterTable& table, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Every row may have changed.
    void refresh();

private:
    const CounterTable& table_;
};

}  // namespace corvane::gui

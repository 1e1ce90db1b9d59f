#include "gui/models/counter_list_model.h"

#include "rules/counter_table.h"

namespace corvane::gui {

namespace {

const char* const kHeaders[kCounterColumns] = {
    QT_TRANSLATE_NOOP("corvane::gui::CounterListModel", "ID"),
    QT_TRANSLATE_NOOP("corvane::gui::CounterListModel", "Message"),
    QT_TRANSLATE_NOOP("corvane::gui::CounterListModel", "Count"),
    QT_TRANSLATE_NOOP("corvane::gui::CounterListModel", "Data"),
    QT_TRANSLATE_NOOP("corvane::gui::CounterListModel", "Count Rate"),
    QT_TRANSLATE_NOOP("corvane::gui::CounterListModel", "Data Rate")};

// Count, Data and both rates are right-aligned.
Qt::Alignment alignmentOf(int column) {
    return (column >= 2 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

}  // namespace

CounterListModel::CounterListModel(const CounterTable& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table) {}

int CounterListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kCounterSlots; }
int CounterListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kCounterColumns; }

QVariant CounterListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return QString::fromStdString(counterCellText(table_, index.row(), index.column()));
    if (role == Qt::TextAlignmentRole) return int(alignmentOf(index.column()));
    return {};
}

QVariant CounterListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kCounterColumns) return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return tr(kHeaders[section]);
    if (role == Qt::TextAlignmentRole) return int(alignmentOf(section));
    return {};
}

void CounterListModel::refresh() { Q_EMIT dataChanged(index(0, 0), index(kCounterSlots - 1, kCounterColumns - 1)); }

}  // namespace corvane::gui

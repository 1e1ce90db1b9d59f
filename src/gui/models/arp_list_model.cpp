#include "gui/models/arp_list_model.h"

#include <climits>

#include "rules/arp_table.h"

namespace corvane::gui {

namespace {

const char* const kHeaders[kArpColumns] = {
    QT_TRANSLATE_NOOP("corvane::gui::ArpListModel", "Count"),
    QT_TRANSLATE_NOOP("corvane::gui::ArpListModel", "MAC Address"),
    QT_TRANSLATE_NOOP("corvane::gui::ArpListModel", "IP Address")};

}  // namespace

ArpListModel::ArpListModel(const ArpTable& table, QObject* parent) : QAbstractTableModel(parent), table_(table) {
    shown_ = arpRowCount(table_);
}

int ArpListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(std::min<std::size_t>(shown_, INT_MAX));
}
int ArpListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kArpColumns; }

QVariant ArpListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= shown_) return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return QString::fromStdString(arpCellText(table_, static_cast<std::size_t>(index.row()), index.column()));
    return {};
}

QVariant ArpListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kArpColumns) return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return tr(kHeaders[section]);
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

void ArpListModel::refresh(bool reset) {
    const std::size_t rows = std::min<std::size_t>(arpRowCount(table_), INT_MAX);
    if (reset || rows < shown_) {
        beginResetModel();
        shown_ = rows;
        endResetModel();
        return;
    }
    if (shown_ > 0) Q_EMIT dataChanged(index(0, 0), index(static_cast<int>(shown_) - 1, 0));
    if (rows > shown_) {
        beginInsertRows({}, static_cast<int>(shown_), static_cast<int>(rows) - 1);
        shown_ = rows;
        endInsertRows();
    }
}

}  // namespace corvane::gui

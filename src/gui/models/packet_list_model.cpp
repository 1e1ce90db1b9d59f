#include "gui/models/packet_list_model.h"

#include <climits>

#include "capture/packet_list.h"
#include "gui/qt_text.h"

namespace corvane::gui {

namespace {

const char* const kHeaders[kPacketColumns] = {"Timestamp", "Source", "Destination", "Size", "Type", "Info", "IDS Message"};

}  // namespace

PacketListModel::PacketListModel(const PacketList& packets, QObject* parent)
    : QAbstractTableModel(parent), packets_(packets) {}

int PacketListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(std::min<std::size_t>(shown_, INT_MAX));
}

int PacketListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kPacketColumns; }

void PacketListModel::namesChanged() {
    if (shown_ == 0) return;
    Q_EMIT dataChanged(index(0, ColSource), index(static_cast<int>(shown_) - 1, ColDestination), {Qt::DisplayRole});
}

std::string_view PacketListModel::cellView(std::size_t row, int column) const {
    if (row >= shown_ || column < 0 || column >= kPacketColumns) return {};
    return packets_.text(row, column);
}

QString PacketListModel::cellText(std::size_t row, int column) const { return latin1(cellView(row, column)); }

QVariant PacketListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole || role == Qt::ToolTipRole)
        return cellText(static_cast<std::size_t>(index.row()), index.column());
    return {};
}

QVariant PacketListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kPacketColumns) return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return QString::fromLatin1(kHeaders[section]);
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

std::size_t PacketListModel::showPublished() {
    if (detached_) return 0;
    const std::size_t published = std::min<std::size_t>(packets_.size(), INT_MAX);
    if (published < shown_) {
        // The core's list was cleared behind the model's back: show what it holds now.
        beginResetModel();
        shown_ = published;
        endResetModel();
        return 0;
    }
    if (published == shown_) return 0;
    const std::size_t first = shown_;
    beginInsertRows({}, static_cast<int>(first), static_cast<int>(published - 1));
    shown_ = published;
    endInsertRows();
    return published - first;
}

void PacketListModel::detachRows() {
    detached_ = true;
    if (shown_ == 0) return;
    beginResetModel();
    shown_ = 0;
    endResetModel();
}

void PacketListModel::attachRows() { detached_ = false; }

}  // namespace corvane::gui

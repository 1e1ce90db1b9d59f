#include "gui/models/packet_list_model.h"

#include <algorithm>
#include <climits>
#include <functional>

#include "capture/packet_list.h"
#include "gui/qt_text.h"

namespace corvane::gui {

namespace {

const char* const kHeaders[kPacketColumns] = {
    QT_TRANSLATE_NOOP("corvane::gui::PacketListModel", "Timestamp"),
    QT_TRANSLATE_NOOP("corvane::gui::PacketListModel", "Source"),
    QT_TRANSLATE_NOOP("corvane::gui::PacketListModel", "Destination"),
    QT_TRANSLATE_NOOP("corvane::gui::PacketListModel", "Size"),
    QT_TRANSLATE_NOOP("corvane::gui::PacketListModel", "Type"),
    QT_TRANSLATE_NOOP("corvane::gui::PacketListModel", "Info"),
    QT_TRANSLATE_NOOP("corvane::gui::PacketListModel", "IDS Message")};

// The table counts rows in an int.
std::size_t capped(std::size_t rows) { return std::min<std::size_t>(rows, INT_MAX); }

}  // namespace

PacketListModel::PacketListModel(const PacketList& packets, QObject* parent)
    : QAbstractTableModel(parent), packets_(packets) {
    namesTimer_.setSingleShot(true);
    connect(&namesTimer_, &QTimer::timeout, this, &PacketListModel::rebuildForNames);
}

int PacketListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(announced_);
}

int PacketListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kPacketColumns; }

void PacketListModel::namesChanged() {
    // A filter on the texts may show rows it hid so far, also when it shows none yet.
    if (view_.covered() == 0) return;
    if (view_.filter() && view_.filter()->readsShownTexts()) {
        if (namesTimer_.isActive()) return;
        // Rebuilding takes no more than a fifth of the GUI thread's time.
        const qint64 gap = std::max<qint64>(1000, 4 * namesRebuildMs_);
        const qint64 since = lastNamesRebuild_.isValid() ? lastNamesRebuild_.elapsed() : gap;
        if (since >= gap) rebuildForNames();
        else namesTimer_.start(static_cast<int>(gap - since));
        return;
    }
    if (announced_ == 0) return;
    Q_EMIT dataChanged(index(0, ColSource), index(static_cast<int>(announced_) - 1, ColDestination), {Qt::DisplayRole});
}

std::string_view PacketListModel::cellView(std::size_t row, int column) const {
    if (row >= view_.covered() || column < 0 || column >= kPacketColumns) return {};
    return packets_.text(row, column);
}

QString PacketListModel::cellText(std::size_t row, int column) const { return latin1(cellView(row, column)); }

std::optional<int> PacketListModel::viewRow(std::size_t row) const {
    const auto at = view_.positionOf(packets_, row);
    if (!at || *at >= announced_) return std::nullopt;
    return static_cast<int>(*at);
}

QVariant PacketListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || static_cast<std::size_t>(index.row()) >= announced_) return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole || role == Qt::ToolTipRole)
        return cellText(listRow(index.row()), index.column());
    return {};
}

QVariant PacketListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kPacketColumns) return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return tr(kHeaders[section]);
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

void PacketListModel::rebuild(const std::function<void()>& change) {
    // The view is changed only inside the reset: until then the table may still read it.
    beginResetModel();
    if (change) change();
    view_.rebuild(packets_, detached_ ? 0 : view_.covered());
    announced_ = capped(view_.size());
    endResetModel();
    Q_EMIT viewRebuilt();
}

void PacketListModel::rebuildForNames() {
    QElapsedTimer took;
    took.start();
    rebuild();
    namesRebuildMs_ = took.elapsed();
    lastNamesRebuild_.start();
}

void PacketListModel::sort(int column, Qt::SortOrder order) {
    if (column >= kPacketColumns) return;
    rebuild([&] {
        if (column < 0) view_.setOrder(std::nullopt);
        else view_.setOrder(RowOrder{column, order == Qt::DescendingOrder});
    });
}

void PacketListModel::setDisplayFilter(std::optional<DisplayFilter> filter) {
    rebuild([&] { view_.setFilter(std::move(filter)); });
}

std::size_t PacketListModel::announcePublishedRows() {
    if (detached_) return 0;
    const std::size_t published = capped(packets_.size());
    if (published < view_.covered()) {
        // The core's list was cleared behind the model's back: show what it holds now.
        beginResetModel();
        view_.reset();
        view_.rebuild(packets_, published);
        announced_ = capped(view_.size());
        endResetModel();
        return 0;
    }
    if (published == view_.covered()) return 0;
    const std::size_t first = view_.covered();
    const bool sorted = view_.order().has_value();
    // Persistent indexes (the selection, the current row) follow their list rows.
    QModelIndexList persistent;
    std::vector<std::size_t> persistentRows;
    if (sorted) {
        persistent = persistentIndexList();
        for (const QModelIndex& i : persistent) persistentRows.push_back(listRow(i.row()));
    }
    const std::vector<std::size_t> positions = view_.extend(packets_, published);
    const std::size_t now = capped(view_.size());
    if (now > announced_) {
        // The new rows are first announced at the end; in a sorted view a layout change then
        // moves them to their places, which costs the table no per-row work.
        beginInsertRows({}, static_cast<int>(announced_), static_cast<int>(now - 1));
        announced_ = now;
        endInsertRows();
        if (sorted && !positions.empty()) {
            Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
            QModelIndexList moved;
            for (qsizetype i = 0; i < persistent.size(); ++i) {
                const auto at = viewRow(persistentRows[static_cast<std::size_t>(i)]);
                moved.push_back(at ? index(*at, persistent[i].column()) : QModelIndex());
            }
            changePersistentIndexList(persistent, moved);
            Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
        }
    }
    Q_EMIT rowsTakenIn();
    return published - first;
}

void PacketListModel::detachRows() {
    detached_ = true;
    if (announced_ == 0 && view_.covered() == 0) return;
    beginResetModel();
    view_.reset();
    announced_ = 0;
    endResetModel();
}

void PacketListModel::attachRows() { detached_ = false; }

}  // namespace corvane::gui

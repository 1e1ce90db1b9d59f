/*
 * Keeps a vector of row numbers, filtered and sorted, over a packet list that is handed in with
 * each call that reads it. The setters record a setting and free the vector once neither is set;
 * rebuild() fills it, and extend() merges newer rows in without sorting the old ones again.
 * covered_ counts the list rows already looked at, shown or not, and is where extend() resumes.
 */
#include "capture/packet_list_view.h"

#include <algorithm>
#include <cstring>

#include "capture/packet_list.h"

namespace corvane {

void PacketListView::setFilter(std::optional<DisplayFilter> filter) {
    if (filter && filter->showsAll()) filter.reset();
    filter_ = std::move(filter);
    updateMapped();
}

void PacketListView::setOrder(std::optional<RowOrder> order) {
    if (order && order->column == ColTimestamp && !order->descending) order.reset();
    order_ = order;
    updateMapped();
}

// Setting the first filter or order leaves rows_ empty while covered_ keeps its count, so size()
// is 0 until rebuild() runs.
void PacketListView::updateMapped() {
    mapped_ = filter_.has_value() || order_.has_value();
    if (!mapped_) {
        rows_.clear();
        rows_.shrink_to_fit();
    }
}

bool PacketListView::passes(const PacketList& list, std::size_t row) const {
    return !filter_ || displayFilterMatches(*filter_, list, row);
}

void PacketListView::rebuild(const PacketList& list, std::size_t covered) {
    covered_ = std::min(covered, list.size());
    rows_.clear();
    if (!mapped_) {
        rows_.shrink_to_fit();
        return;
    }
    if (filter_) {
        std::vector<std::uint32_t> shown;
        for (std::size_t r = 0; r < covered_; ++r)
            if (displayFilterMatches(*filter_, list, r)) shown.push_back(static_cast<std::uint32_t>(r));
        rows_.reserve(shown.size());  // exactly what is shown: the doubling slack is not kept
        rows_.assign(shown.begin(), shown.end());
    } else {
        // Frees the old buffer before the new one is allocated, so the two are not held at once.
        std::vector<std::uint32_t>().swap(rows_);
        rows_.resize(covered_);
        for (std::size_t r = 0; r < covered_; ++r) rows_[r] = static_cast<std::uint32_t>(r);
    }
    if (order_) sortRows(list, *order_, rows_);
}

void PacketListView::reset() {
    covered_ = 0;
    rows_.clear();
    rows_.shrink_to_fit();
}

std::vector<std::size_t> PacketListView::extend(const PacketList& list, std::size_t upTo) {
    upTo = std::min(upTo, list.size());
    std::vector<std::size_t> positions;
    if (upTo <= covered_) return positions;
    if (!mapped_) {
        for (std::size_t r = covered_; r < upTo; ++r) positions.push_back(r);
        covered_ = upTo;
        return positions;
    }
    std::vector<std::uint32_t> added;
    for (std::size_t r = covered_; r < upTo; ++r)
        if (passes(list, r)) added.push_back(static_cast<std::uint32_t>(r));
    // Moved on even when no new row passes, so the next call does not test the rejected rows
    // again.
    covered_ = upTo;
    if (added.empty()) return positions;

    const std::size_t old = rows_.size();
    if (rows_.capacity() < old + added.size()) {
        // Grown to size, not doubled, so the view stays at four bytes a row.
        std::vector<std::uint32_t> grown;
        grown.reserve(old + added.size());
        grown.assign(rows_.begin(), rows_.end());
        rows_.swap(grown);
    }
    if (!sorted()) {
        rows_.insert(rows_.end(), added.begin(), added.end());
        for (std::size_t i = 0; i < added.size(); ++i) positions.push_back(old + i);
        return positions;
    }
    // Each new row's place among the old ones, then a merge from the back in place.
    sortRows(list, *order_, added);
    // The added rows are sorted first, so these places ascend, as the loop below needs. Ties go by
    // row number, so a new row lands after its old equals.
    std::vector<std::size_t> before(added.size());
    for (std::size_t j = 0; j < added.size(); ++j)
        before[j] = sortedPosition(list, *order_, std::span<const std::uint32_t>(rows_.data(), old), added[j]);
    rows_.resize(old + added.size());
    std::size_t end = old;  // old rows [before[j], end) move up by j + 1
    // From the back, each old row moves once, before its slot is overwritten. With 4 old rows and
    // before = {1, 3}, the old row at 3 moves to 5 and the second new row takes 4; then those at 1
    // and 2 move up by one and the first takes 1.
    for (std::size_t j = added.size(); j-- > 0;) {
        const std::size_t from = before[j];
        if (end > from) std::memmove(&rows_[from + j + 1], &rows_[from], (end - from) * sizeof(std::uint32_t));
        rows_[from + j] = added[j];
        end = from;
    }
    positions.resize(added.size());
    for (std::size_t j = 0; j < added.size(); ++j) positions[j] = before[j] + j;
    return positions;
}

std::optional<std::size_t> PacketListView::positionOf(const PacketList& list, std::size_t row) const {
    if (row >= covered_) return std::nullopt;
    if (!mapped_) return row;
    if (!passes(list, row)) return std::nullopt;
    std::size_t at;
    if (order_) {
        at = sortedPosition(list, *order_, rows_, row);
    } else {
        at = static_cast<std::size_t>(std::lower_bound(rows_.begin(), rows_.end(), static_cast<std::uint32_t>(row)) - rows_.begin());
    }
    // Both searches give where the row would stand, so the slot is checked: in {3, 7, 9} row 8
    // gives 2, where 9 stands.
    if (at < rows_.size() && rows_[at] == row) return at;
    return std::nullopt;
}

}  // namespace corvane

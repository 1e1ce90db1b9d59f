#pragma once
// What the list view shows of the packet list: the rows the display filter passes, in the order
// of the sorted column. The packet list itself is never reordered; the view is a vector of row
// numbers (four bytes a shown row), held only while a filter or a sort is set. Without either,
// position p is row p and nothing is held.
//
// The view covers the list's rows up to a count the caller gives (the rows the window has taken
// in); extend() takes newer rows in, each to its place in the order, so a capture can go on while
// the view is sorted or filtered. All calls come from one thread (the window's).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "capture/display_filter.h"
#include "capture/row_order.h"

namespace corvane {

class PacketList;

class PacketListView {
public:
    // Set the filter and the order; rebuild() then makes the view anew. A filter that shows
    // every row, or the ascending Timestamp order (capture order), is the same as none.
    void setFilter(std::optional<DisplayFilter> filter);
    void setOrder(std::optional<RowOrder> order);
    const std::optional<DisplayFilter>& filter() const { return filter_; }
    const std::optional<RowOrder>& order() const { return order_; }

    // True when the view holds its own row numbers (a filter or a sort other than capture order).
    bool mapped() const { return mapped_; }

    // Makes the view over the list's rows 0 .. covered-1.
    void rebuild(const PacketList& list, std::size_t covered);
    // Takes rows covered() .. upTo-1 in. Returns the positions, in the grown view and ascending,
    // at which the new rows stand.
    std::vector<std::size_t> extend(const PacketList& list, std::size_t upTo);
    // Forgets every row (the list was cleared); the filter and the order stay.
    void reset();

    std::size_t covered() const { return covered_; }
    std::size_t size() const { return mapped_ ? rows_.size() : covered_; }
    // The list row at a position below size().
    std::size_t rowAt(std::size_t position) const { return mapped_ ? rows_[position] : position; }
    // The position of a list row, or nothing when the view does not show it.
    std::optional<std::size_t> positionOf(const PacketList& list, std::size_t row) const;
    // True when the filter passes the row (whether or not it is covered yet).
    bool passes(const PacketList& list, std::size_t row) const;

    // Bytes the view holds for its row numbers (for memory figures).
    std::size_t bytesHeld() const { return rows_.capacity() * sizeof(std::uint32_t); }

private:
    void updateMapped();
    bool sorted() const { return order_.has_value(); }

    std::optional<DisplayFilter> filter_;
    std::optional<RowOrder> order_;
    bool mapped_ = false;
    std::size_t covered_ = 0;
    std::vector<std::uint32_t> rows_;
};

}  // namespace corvane

#pragma once
// The order of the packet list's rows when the list view is sorted by a column: Timestamp in
// capture order, Size as a number, Source and Destination as addresses (IPv4 numerically, then
// hardware addresses, then "Broadcast", then any other text), the other columns as text without
// regard to case. Rows that tie keep their capture order, whichever way the sort runs, so the
// order is total and a row's place can be found again by binary search.
//
// Sorting never touches the list: the result is a vector of row numbers, four bytes a row.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace corvane {

class PacketList;

struct RowOrder {
    int column = 0;           // a PacketColumn
    bool descending = false;
};

// A row's place in the order, computed once per row so a sort compares plain values.
struct RowSortKey {
    std::uint64_t key = 0;
    std::uint64_t key2 = 0;
    // The rest of a text that the keys do not hold, compared when they tie; null (with a length)
    // when the row's texts are made when read, so the tail is read again from the list.
    const char* tail = nullptr;
    std::uint32_t tailLength = 0;
    std::uint32_t row = 0;
};

RowSortKey rowSortKey(const PacketList& list, std::size_t row, const RowOrder& order);
// True when a comes before b (keys of rows of list) in the order.
bool rowBefore(const PacketList& list, const RowSortKey& a, const RowSortKey& b, const RowOrder& order);

// The key of an address text: its kind in the top byte (empty, IPv4, hardware, "Broadcast", other)
// and the address below it.
std::uint64_t addressSortKey(std::string_view text);

// Sorts the given rows of the list (each below list.size()) into the order.
void sortRows(const PacketList& list, const RowOrder& order, std::vector<std::uint32_t>& rows);
// The rows of a sorted vector that come before the given row: the position at which it stands or
// would be inserted.
std::size_t sortedPosition(const PacketList& list, const RowOrder& order, std::span<const std::uint32_t> sorted,
                           std::size_t row);

}  // namespace corvane

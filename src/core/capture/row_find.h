#pragma once
// Find in the list view: the next shown row, after the current one and wrapping round past the
// end, one of whose shown texts contains a word (regardless of case).
#include <cstddef>
#include <optional>
#include <string_view>

namespace corvane {

class PacketList;
class PacketListView;

// Looks at the view's positions after `from` (from the first when there is none), then wraps
// round to the first and ends with `from` itself; backward runs the other way. Nothing when no
// shown row contains the word, or the word is empty.
std::optional<std::size_t> findShownRow(const PacketList& list, const PacketListView& view, std::optional<std::size_t> from,
                                        std::string_view word, bool backward = false);

}  // namespace corvane

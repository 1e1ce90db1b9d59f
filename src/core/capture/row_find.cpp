/*
 * Walks the view's positions as a ring, at most once round, testing each row against the
 * lower-cased word; the result is a view position, not a list row.
 */
#include "capture/row_find.h"

#include <string>

#include "capture/packet_list.h"
#include "capture/packet_list_view.h"
#include "capture/row_text_search.h"

namespace corvane {

std::optional<std::size_t> findShownRow(const PacketList& list, const PacketListView& view, std::optional<std::size_t> from,
                                        std::string_view word, bool backward) {
    const std::size_t n = view.size();
    if (word.empty() || n == 0) return std::nullopt;
    const std::string lower = lowerCase(word);
    // The first position looked at, then n steps round the view.
    std::size_t at;
    // A from at or past the end counts as none. Adding n keeps the unsigned step back from
    // wrapping: with n = 5, 0 goes to 4.
    if (!from || *from >= n) at = backward ? n - 1 : 0;
    else at = backward ? (*from + n - 1) % n : (*from + 1) % n;
    for (std::size_t step = 0; step < n; ++step) {
        if (rowContainsWord(list, view.rowAt(at), lower)) return at;
        at = backward ? (at + n - 1) % n : (at + 1) % n;
    }
    return std::nullopt;
}

}  // namespace corvane

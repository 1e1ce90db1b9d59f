#pragma once
// Host names shown in place of addresses in the packet list's Source and Destination columns.
//
// Rows are stored once and never rewritten, so names found by address resolution are kept beside
// them: address text -> host name. A name applies to the rows below the covered count (the rows
// the resolution has seen); rows listed after it show their addresses until the next resolution.
// Every reader of row texts (the list view, text exports, printing, the CLI) goes through
// PacketList::text(), which consults this overlay, so all of them show the same texts.
//
// Thread-safe: the resolution adds names on its own thread while views read. A name, once added,
// is never changed or moved until clear(), so a view of it stays valid as long as the row texts do.
// Each clear() starts a new generation; a name or cover found for an older generation is dropped.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>

namespace corvane {

class AddressNames {
public:
    std::uint64_t generation() const { return generation_.load(std::memory_order_acquire); }

    // Adds the host name of an address text. False, changing nothing, when the generation is not
    // the current one or the address has a name already.
    bool add(std::uint64_t generation, std::string_view address, std::string name);
    // Names apply to rows [0, rows) from now on (the covered count never shrinks). False when the
    // generation is not the current one.
    bool cover(std::uint64_t generation, std::size_t rows);

    // The name of an address, whatever the row; nothing when it has none.
    std::optional<std::string> find(std::string_view address) const;
    // The name shown for row `row` whose stored text is `address`; empty when there is none.
    std::string_view shownName(std::size_t row, std::string_view address) const;

    std::size_t covered() const { return covered_.load(std::memory_order_acquire); }
    std::size_t size() const;
    // Forgets every name (the list was cleared) and starts a new generation.
    void clear();

private:
    mutable std::shared_mutex mutex_;
    std::map<std::string, std::string, std::less<>> names_;
    std::atomic<std::size_t> covered_{0};
    std::atomic<std::uint64_t> generation_{0};
};

}  // namespace corvane

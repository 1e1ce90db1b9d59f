#include "capture/row_order.h"

#include <algorithm>
#include <memory>

#include "capture/packet_list.h"

namespace corvane {

namespace {

enum AddressKind : std::uint64_t { NoAddress = 0, Ipv4Address, HardwareAddress, BroadcastAddress, OtherAddress };

constexpr std::uint64_t kindKey(AddressKind kind) { return static_cast<std::uint64_t>(kind) << 56; }

unsigned char lower(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; }

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// "a.b.c.d", each part 1 to 3 digits up to 255, and nothing after it.
bool readIpv4(std::string_view t, std::uint32_t& out) {
    std::uint32_t value = 0;
    std::size_t i = 0;
    for (int part = 0; part < 4; ++part) {
        if (part) {
            if (i >= t.size() || t[i] != '.') return false;
            ++i;
        }
        unsigned n = 0;
        std::size_t digits = 0;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9' && digits < 4) {
            n = n * 10 + static_cast<unsigned>(t[i] - '0');
            ++i;
            ++digits;
        }
        if (digits == 0 || digits > 3 || n > 255) return false;
        value = value << 8 | n;
    }
    out = value;
    return i == t.size();
}

// "XX:XX:XX:XX:XX:XX" at the start of the text (a RARP sender is followed by " = ?").
bool readHardware(std::string_view t, std::uint64_t& out) {
    if (t.size() < 17) return false;
    std::uint64_t value = 0;
    for (int b = 0; b < 6; ++b) {
        const std::size_t at = static_cast<std::size_t>(b) * 3;
        const int hi = hexDigit(t[at]), lo = hexDigit(t[at + 1]);
        if (hi < 0 || lo < 0 || (b < 5 && t[at + 2] != ':')) return false;
        value = value << 8 | static_cast<std::uint64_t>(hi << 4 | lo);
    }
    out = value;
    return true;
}

std::uint64_t numberKey(std::string_view t) {
    std::uint64_t n = 0;
    for (char c : t) {
        if (c < '0' || c > '9' || n > (std::uint64_t{1} << 56)) break;
        n = n * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return n;
}

// Eight characters from `from` on, in lower case, as one number that orders as the text does
// (zeros past the end).
std::uint64_t textWord(std::string_view t, std::size_t from) {
    std::uint64_t word = 0;
    for (std::size_t i = from; i < from + 8; ++i) word = word << 8 | (i < t.size() ? lower(static_cast<unsigned char>(t[i])) : 0u);
    return word;
}

// The text's first sixteen characters go in the two keys, the rest is the tail.
// stable: the text stays where it is until the list is cleared (not a made text).
void textKeys(std::string_view t, std::size_t firstKey, bool stable, RowSortKey& k) {
    if (firstKey == 0) {
        k.key = textWord(t, 0);
        k.key2 = textWord(t, 8);
    } else {
        k.key2 = textWord(t, 0);
    }
    const std::size_t held = firstKey == 0 ? 16 : 8;
    if (t.size() > held) {
        k.tail = t.data() + held;
        k.tailLength = static_cast<std::uint32_t>(t.size() - held);
    }
    if (!stable) k.tail = nullptr;
}

int compareNoCase(const char* a, std::size_t an, const char* b, std::size_t bn) {
    const std::size_t n = std::min(an, bn);
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = lower(static_cast<unsigned char>(a[i])), y = lower(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return an == bn ? 0 : an < bn ? -1 : 1;
}

}  // namespace

std::uint64_t addressSortKey(std::string_view text) {
    if (text.empty()) return kindKey(NoAddress);
    std::uint32_t v4 = 0;
    if (readIpv4(text, v4)) return kindKey(Ipv4Address) | v4;
    std::uint64_t hw = 0;
    if (readHardware(text, hw)) return kindKey(HardwareAddress) | hw;
    if (text == "Broadcast") return kindKey(BroadcastAddress);
    return kindKey(OtherAddress);
}

RowSortKey rowSortKey(const PacketList& list, std::size_t row, const RowOrder& order) {
    RowSortKey k;
    k.row = static_cast<std::uint32_t>(row);
    const bool stable = !list.textsMade(row);
    switch (order.column) {
        case ColTimestamp: k.key = row; break;
        case ColSize: k.key = numberKey(list.storedText(row, ColSize)); break;
        case ColSource:
        case ColDestination: {
            // The address the row holds, also where a host name is shown in its place.
            const std::string_view t = list.storedText(row, order.column);
            k.key = addressSortKey(t);
            if (k.key == kindKey(OtherAddress)) textKeys(t, 1, stable, k);
            break;
        }
        default: textKeys(list.storedText(row, order.column), 0, stable, k); break;
    }
    return k;
}

namespace {

// The tail of a key; a made text's is read again (the list keeps the views of the last few made
// rows, so both tails of a comparison stay readable).
std::string_view tailOf(const PacketList& list, const RowSortKey& k, const RowOrder& order) {
    if (k.tail || k.tailLength == 0) return {k.tail, k.tailLength};
    const std::string_view t = list.storedText(k.row, order.column);
    return t.size() >= k.tailLength ? t.substr(t.size() - k.tailLength) : std::string_view{};
}

}  // namespace

bool rowBefore(const PacketList& list, const RowSortKey& a, const RowSortKey& b, const RowOrder& order) {
    if (a.key != b.key) return order.descending ? a.key > b.key : a.key < b.key;
    if (a.key2 != b.key2) return order.descending ? a.key2 > b.key2 : a.key2 < b.key2;
    if (a.tailLength | b.tailLength) {
        const std::string_view at = tailOf(list, a, order), bt = tailOf(list, b, order);
        if (const int c = compareNoCase(at.data(), at.size(), bt.data(), bt.size())) return order.descending ? c > 0 : c < 0;
    }
    return a.row < b.row;
}

void sortRows(const PacketList& list, const RowOrder& order, std::vector<std::uint32_t>& rows) {
    if (order.column == ColTimestamp) {
        // Capture order is row order: no keys needed.
        if (order.descending) std::sort(rows.begin(), rows.end(), std::greater<>());
        else std::sort(rows.begin(), rows.end());
        return;
    }
    std::vector<RowSortKey> keys;
    keys.reserve(rows.size());
    // The tails of made texts are copied here for the sort, so that ties compare without making
    // the rows' texts again.
    std::vector<std::unique_ptr<char[]>> tailBlocks;
    constexpr std::size_t kTailBlock = 1u << 20;
    char* tailAt = nullptr;
    std::size_t tailRoom = 0;
    for (std::uint32_t r : rows) {
        RowSortKey k = rowSortKey(list, r, order);
        if (!k.tail && k.tailLength) {
            const std::string_view tail = tailOf(list, k, order);
            if (tail.size() > tailRoom) {
                tailRoom = std::max(kTailBlock, tail.size());
                tailBlocks.push_back(std::make_unique<char[]>(tailRoom));
                tailAt = tailBlocks.back().get();
            }
            std::copy(tail.begin(), tail.end(), tailAt);
            k.tail = tailAt;
            k.tailLength = static_cast<std::uint32_t>(tail.size());
            tailAt += tail.size();
            tailRoom -= tail.size();
        }
        keys.push_back(k);
    }
    std::sort(keys.begin(), keys.end(), [&](const RowSortKey& a, const RowSortKey& b) { return rowBefore(list, a, b, order); });
    for (std::size_t i = 0; i < keys.size(); ++i) rows[i] = keys[i].row;
}

std::size_t sortedPosition(const PacketList& list, const RowOrder& order, std::span<const std::uint32_t> sorted,
                           std::size_t row) {
    const RowSortKey target = rowSortKey(list, row, order);
    std::size_t low = 0, high = sorted.size();
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (rowBefore(list, rowSortKey(list, sorted[mid], order), target, order)) low = mid + 1;
        else high = mid;
    }
    return low;
}

}  // namespace corvane

#include "app/column_widths.h"

#include <algorithm>
#include <array>

#include "settings/formatters.h"
#include "settings/settings_store.h"

namespace corvane {

int clampColumnWidth(std::int32_t stored) {
    return static_cast<int>(limit(kColumnWidthMin, static_cast<std::uint32_t>(stored), kColumnWidthMax));
}

std::vector<int> readColumnWidths(const SettingsStore& store, std::span<const IntKey> keys, double defaultScale) {
    std::vector<int> widths;
    widths.reserve(keys.size());
    const double scale = defaultScale >= 1.0 && defaultScale <= 4.0 ? defaultScale : 1.0;
    for (const IntKey& key : keys) {
        const std::int32_t stored = hasKey(store, key.section, key.key)
                                        ? readInt(store, key)
                                        : static_cast<std::int32_t>(key.defaultValue * scale + 0.5);
        widths.push_back(clampColumnWidth(stored));
    }
    return widths;
}

namespace {

// Per column: the heading, then the widest texts the classifier writes there (an address as a
// dotted quad or as a hardware address, the longest info texts).
constexpr const char* kTimestampSamples[] = {"Timestamp", "00:00:00:000"};
constexpr const char* kAddressSamples[] = {"Destination", "255.255.255.255", "00:00:00:00:00:00"};
constexpr const char* kSizeSamples[] = {"Size", "1514"};
constexpr const char* kTypeSamples[] = {"Type", "arp resp.", "rarp req."};
constexpr const char* kInfoSamples[] = {"Info", "destination unreachable", "port: 65535 --> 65535"};
constexpr const char* kMessageSamples[] = {"IDS Message", "attempted-recon scan detected"};

constexpr std::size_t kAlertColumns = 7;
constexpr std::size_t kInfoColumn = 5;

}  // namespace

std::span<const char* const> alertColumnSamples(int column) {
    switch (column) {
        case 0: return kTimestampSamples;
        case 1:
        case 2: return kAddressSamples;
        case 3: return kSizeSamples;
        case 4: return kTypeSamples;
        case 5: return kInfoSamples;
        case 6: return kMessageSamples;
        default: return {};
    }
}

std::vector<int> firstStartAlertWidths(std::span<const int> contentWidths, int viewWidth) {
    std::vector<int> widths(kAlertColumns, static_cast<int>(kColumnWidthMin));
    const auto limited = [](int w) { return std::clamp(w, static_cast<int>(kColumnWidthMin), static_cast<int>(kColumnWidthMax)); };
    int fixed = 0;
    for (std::size_t c = 0; c < kAlertColumns && c < contentWidths.size(); ++c) {
        widths[c] = limited(contentWidths[c]);
        if (c < kInfoColumn) fixed += widths[c];
    }
    // What the view has left after the fixed columns, shared by Info and the message column in
    // proportion to their content.
    const int info = widths[kInfoColumn], message = widths[kInfoColumn + 1];
    const int left = viewWidth - fixed;
    if (left > info + message) {
        const int infoShare = static_cast<int>(static_cast<long long>(left) * info / (info + message));
        widths[kInfoColumn] = limited(infoShare);
        widths[kInfoColumn + 1] = limited(left - infoShare);
    }
    return widths;
}

void writeColumnWidths(SettingsStore& store, std::span<const IntKey> keys, std::span<const int> widths) {
    for (std::size_t i = 0; i < keys.size() && i < widths.size(); ++i) writeInt(store, keys[i], widths[i]);
}

}  // namespace corvane

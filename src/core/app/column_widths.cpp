#include "app/column_widths.h"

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

void writeColumnWidths(SettingsStore& store, std::span<const IntKey> keys, std::span<const int> widths) {
    for (std::size_t i = 0; i < keys.size() && i < widths.size(); ++i) writeInt(store, keys[i], widths[i]);
}

}  // namespace corvane

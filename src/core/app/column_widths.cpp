#include "app/column_widths.h"

#include "settings/formatters.h"
#include "settings/settings_store.h"

namespace corvane {

int clampColumnWidth(std::int32_t stored) {
    return static_cast<int>(limit(kColumnWidthMin, static_cast<std::uint32_t>(stored), kColumnWidthMax));
}

std::vector<int> readColumnWidths(const SettingsStore& store, std::span<const IntKey> keys) {
    std::vector<int> widths;
    widths.reserve(keys.size());
    for (const IntKey& key : keys) widths.push_back(clampColumnWidth(readInt(store, key)));
    return widths;
}

void writeColumnWidths(SettingsStore& store, std::span<const IntKey> keys, std::span<const int> widths) {
    for (std::size_t i = 0; i < keys.size() && i < widths.size(); ++i) writeInt(store, keys[i], widths[i]);
}

}  // namespace corvane

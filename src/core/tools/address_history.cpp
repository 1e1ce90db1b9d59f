#include "tools/address_history.h"

#include <algorithm>

#include "settings/settings_keys.h"
#include "settings/settings_store.h"

namespace corvane {

std::vector<std::string> loadHistory(const HistoryReader& read) {
    std::vector<std::string> items;
    for (int n = 1; n <= kHistoryLoadCount; ++n) {
        std::optional<std::string> value = read(historyItemKey(n));
        if (!value || value->empty()) continue;
        if (value->size() > kHistoryItemLongest) value->resize(kHistoryItemLongest);
        items.push_back(std::move(*value));
    }
    return items;
}

void addToHistory(std::vector<std::string>& items, std::string_view text) {
    const std::string item(text.substr(0, kHistoryItemLongest));
    items.erase(std::remove(items.begin(), items.end(), item), items.end());
    items.insert(items.begin(), item);
}

void saveHistory(const std::vector<std::string>& items, const HistoryWriter& write) {
    const std::size_t count = std::min(items.size(), static_cast<std::size_t>(kHistorySaveCount));
    for (std::size_t i = 0; i < count; ++i) write(historyItemKey(static_cast<int>(i + 1)), items[i]);
}

std::vector<std::string> loadHistory(const SettingsStore& store, std::string_view section) {
    return loadHistory([&](std::string_view key) -> std::optional<std::string> {
        if (!hasKey(store, section, key)) return std::nullopt;
        return readText(store, section, key, "", kHistoryItemLongest);
    });
}

void saveHistory(const std::vector<std::string>& items, SettingsStore& store, std::string_view section) {
    saveHistory(items, [&](std::string_view key, std::string_view value) { writeText(store, section, key, value); });
}

}  // namespace corvane

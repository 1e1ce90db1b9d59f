#pragma once
// The address history of a tool window's host box: most recent first, no duplicates (compared
// case-sensitively), each item at most 255 characters. Stored in the tool's settings section as
// "Item%d" numbered from 1; loading reads numbers 1 to 10, saving writes at most 11 items.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

struct SettingsStore;

inline constexpr int kHistoryLoadCount = 10;
inline constexpr int kHistorySaveCount = 11;

using HistoryReader = std::function<std::optional<std::string>(std::string_view key)>;
using HistoryWriter = std::function<void(std::string_view key, std::string_view value)>;

// Items "Item1".."Item10" in key order; missing and empty values are skipped without gaps.
std::vector<std::string> loadHistory(const HistoryReader& read);
// Removes every item equal to text and puts text first (cut to 255 characters).
void addToHistory(std::vector<std::string>& items, std::string_view text);
// Writes "Item1".. for the first 11 items.
void saveHistory(const std::vector<std::string>& items, const HistoryWriter& write);

// The same over the settings store, in the given section ("Ping", "Trace Route", "Whois",
// "DNS Lookup").
std::vector<std::string> loadHistory(const SettingsStore& store, std::string_view section);
void saveHistory(const std::vector<std::string>& items, SettingsStore& store, std::string_view section);

}  // namespace corvane

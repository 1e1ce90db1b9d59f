#pragma once
// Column widths of the main window's three lists, kept in the settings: read with the key's
// default and limited to 30..300 pixels; written back as they stand at exit.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "settings/settings_keys.h"

namespace corvane {

struct SettingsStore;

inline constexpr std::uint32_t kColumnWidthMin = 30;
inline constexpr std::uint32_t kColumnWidthMax = 300;

// A stored width limited to 30..300; the value is taken as unsigned, so a negative one is wide.
int clampColumnWidth(std::int32_t stored);
// defaultScale widens the defaults of missing keys for a font wider than the one they were made
// for (a stored width is the user's own and is only limited).
std::vector<int> readColumnWidths(const SettingsStore& store, std::span<const IntKey> keys, double defaultScale = 1.0);
// The packet list's columns on a first start (no width stored), sized to their content: the texts
// each column typically holds, its heading first, measured by the front end in pixels.
std::span<const char* const> alertColumnSamples(int column);
// contentWidths: the widest measured sample of each of the seven columns, padding included.
// Timestamp to Type take their content's width; Info and the rule message share what is left of
// the view's width (each at least its content's), so that both are seen whole; each width is
// limited to 30..300 like a stored one.
std::vector<int> firstStartAlertWidths(std::span<const int> contentWidths, int viewWidth);
// One key per width, in order ("%d").
void writeColumnWidths(SettingsStore& store, std::span<const IntKey> keys, std::span<const int> widths);

}  // namespace corvane

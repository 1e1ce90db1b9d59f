#pragma once
// Window position blocks: a window's rectangle in screen coordinates as a 16-byte block of four
// signed 32-bit little-endian values (left, top, right, bottom). Larger windows keep theirs in
// "Packet Capture" under their caption followed by " Rect"; the packet generator keeps its own
// under "Window Rect" in its section.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "settings/settings_keys.h"
#include "settings/settings_store.h"

namespace corvane {

struct WindowRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    std::int32_t width() const { return right - left; }
    std::int32_t height() const { return bottom - top; }
    friend bool operator==(const WindowRect&, const WindowRect&) = default;
};

// The packet generator's rectangle when none is stored.
inline constexpr WindowRect kGeneratorWindowRectDefault{100, 150, 680, 600};

std::array<std::uint8_t, kWindowRectBlockSize> encodeWindowRect(const WindowRect& rect);
// A block shorter than 16 bytes reads its missing values as 0.
WindowRect decodeWindowRect(std::span<const std::uint8_t> block);

// The key of a caption: its first 121 bytes (not splitting a UTF-8 character) followed by " Rect".
// Characters that cannot stand in a key ("=", control characters, a leading "[", ";" or "#") are
// replaced by "_", so any caption - an adapter description, say - gives a usable key, and the same
// caption always gives the same key.
std::string windowRectKey(std::string_view caption);

// The rectangle stored for the window with this caption, or none (the window is then centred).
std::optional<WindowRect> readWindowRect(const SettingsStore& store, std::string_view caption);
// Callers skip this for a minimised window, so the position saved earlier stays.
bool writeWindowRect(SettingsStore& store, std::string_view caption, const WindowRect& rect);

// The same for a rectangle under a fixed key (the packet generator's "Window Rect").
std::optional<WindowRect> readWindowRect(const SettingsStore& store, const BlockKey& key);
bool writeWindowRect(SettingsStore& store, const BlockKey& key, const WindowRect& rect);

}  // namespace corvane

#include "settings/window_rect.h"

#include "util/byte_reader.h"

namespace corvane {

std::array<std::uint8_t, kWindowRectBlockSize> encodeWindowRect(const WindowRect& rect) {
    std::array<std::uint8_t, kWindowRectBlockSize> block{};
    const std::int32_t values[4] = {rect.left, rect.top, rect.right, rect.bottom};
    for (int i = 0; i < 4; ++i) putLe32(block.data() + 4 * i, static_cast<std::uint32_t>(values[i]));
    return block;
}

WindowRect decodeWindowRect(std::span<const std::uint8_t> block) {
    const ByteReader r(block);
    return {static_cast<std::int32_t>(r.le32(0)), static_cast<std::int32_t>(r.le32(4)),
            static_cast<std::int32_t>(r.le32(8)), static_cast<std::int32_t>(r.le32(12))};
}

std::string windowRectKey(std::string_view caption) {
    std::string key = cutText(caption, kWindowRectCaptionMax);
    for (char& c : key)
        if (c == '=' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '_';
    const std::size_t first = key.find_first_not_of(" \t");
    if (first != key.npos && (key[first] == '[' || key[first] == ';' || key[first] == '#')) key[first] = '_';
    return key + std::string(kWindowRectSuffix);
}

std::optional<WindowRect> readWindowRect(const SettingsStore& store, const BlockKey& key) {
    const auto bytes = readBlock(store, key);
    if (!bytes) return std::nullopt;
    // Decoded straight from the bytes read. GCC 12 at -O3 dropped the stores into a local copy of
    // them as dead (its summary of the decoder said the decoder never reads its argument), and the
    // rectangle came back as stack bytes.
    return decodeWindowRect(*bytes);
}

bool writeWindowRect(SettingsStore& store, const BlockKey& key, const WindowRect& rect) {
    return writeBlock(store, key, encodeWindowRect(rect));
}

std::optional<WindowRect> readWindowRect(const SettingsStore& store, std::string_view caption) {
    const std::string key = windowRectKey(caption);
    return readWindowRect(store, BlockKey{kSectionCapture, key, kWindowRectBlockSize});
}

bool writeWindowRect(SettingsStore& store, std::string_view caption, const WindowRect& rect) {
    const std::string key = windowRectKey(caption);
    return writeWindowRect(store, BlockKey{kSectionCapture, key, kWindowRectBlockSize}, rect);
}

}  // namespace corvane

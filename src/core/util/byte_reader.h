#pragma once
// Bounded reads over a byte span. Every reader of frame or file bytes goes through this: a read
// that would pass the end returns 0 (or an empty span) instead of touching memory, and has()
// tells a caller beforehand whether a field lies inside the bytes.
#include <cstddef>
#include <cstdint>
#include <span>

namespace corvane {

class ByteReader {
public:
    constexpr ByteReader() = default;
    constexpr explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    constexpr ByteReader(const std::uint8_t* data, std::size_t size) : bytes_(data, size) {}

    constexpr std::size_t size() const { return bytes_.size(); }
    constexpr std::span<const std::uint8_t> bytes() const { return bytes_; }

    // True when the n bytes starting at offset all lie inside the span (no overflow on large values).
    constexpr bool has(std::size_t offset, std::size_t n) const {
        return offset <= bytes_.size() && n <= bytes_.size() - offset;
    }

    constexpr std::uint8_t u8(std::size_t offset) const {
        return has(offset, 1) ? bytes_[offset] : 0;
    }
    constexpr std::uint16_t be16(std::size_t offset) const {
        return has(offset, 2) ? static_cast<std::uint16_t>((bytes_[offset] << 8) | bytes_[offset + 1]) : 0;
    }
    constexpr std::uint32_t be32(std::size_t offset) const {
        if (!has(offset, 4)) return 0;
        return (std::uint32_t{bytes_[offset]} << 24) | (std::uint32_t{bytes_[offset + 1]} << 16) |
               (std::uint32_t{bytes_[offset + 2]} << 8) | std::uint32_t{bytes_[offset + 3]};
    }
    constexpr std::uint16_t le16(std::size_t offset) const {
        return has(offset, 2) ? static_cast<std::uint16_t>(bytes_[offset] | (bytes_[offset + 1] << 8)) : 0;
    }
    constexpr std::uint32_t le32(std::size_t offset) const {
        if (!has(offset, 4)) return 0;
        return std::uint32_t{bytes_[offset]} | (std::uint32_t{bytes_[offset + 1]} << 8) |
               (std::uint32_t{bytes_[offset + 2]} << 16) | (std::uint32_t{bytes_[offset + 3]} << 24);
    }
    // The n bytes at offset, or an empty span when they do not all lie inside.
    constexpr std::span<const std::uint8_t> slice(std::size_t offset, std::size_t n) const {
        return has(offset, n) ? bytes_.subspan(offset, n) : std::span<const std::uint8_t>{};
    }

private:
    std::span<const std::uint8_t> bytes_;
};

// Little-endian writers for the program's own file and wire formats.
inline void putLe16(std::uint8_t* out, std::uint16_t v) {
    out[0] = static_cast<std::uint8_t>(v);
    out[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void putLe32(std::uint8_t* out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace corvane

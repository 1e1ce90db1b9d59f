#pragma once
// The common part of the protocol views: a view names the fields of one header that starts at an
// offset of a frame, and reads each of them through the frame's ByteReader, so a field past the
// frame's end reads as 0 and has() tells beforehand whether it lies inside.
#include <array>
#include <cstddef>
#include <cstdint>

#include "util/byte_reader.h"

namespace corvane {

using HardwareAddress = std::array<std::uint8_t, 6>;

class HeaderView {
public:
    constexpr HeaderView() = default;
    constexpr HeaderView(ByteReader frame, std::size_t at) : frame_(frame), at_(at) {}

    // Where the header starts in the frame.
    constexpr std::size_t offset() const { return at_; }
    // True when the first n bytes of the header lie inside the frame.
    constexpr bool covers(std::size_t n) const { return frame_.has(at_, n); }

protected:
    constexpr bool has(std::size_t field, std::size_t n) const { return frame_.has(at_ + field, n); }
    constexpr std::uint8_t u8(std::size_t field) const { return frame_.u8(at_ + field); }
    constexpr std::uint16_t be16(std::size_t field) const { return frame_.be16(at_ + field); }
    constexpr std::uint32_t be32(std::size_t field) const { return frame_.be32(at_ + field); }
    constexpr HardwareAddress hardware(std::size_t field) const {
        HardwareAddress a{};
        for (std::size_t i = 0; i < a.size(); ++i) a[i] = u8(field + i);
        return a;
    }

private:
    ByteReader frame_;
    std::size_t at_ = 0;
};

}  // namespace corvane

#pragma once
// The 8 bytes of an IGMP version 1 message: version and type share the first byte.
#include <cstdint>

#include "proto/header_view.h"

namespace corvane {

class IgmpHeader : public HeaderView {
public:
    static constexpr std::size_t kSize = 8;

    using HeaderView::HeaderView;

    constexpr bool whole() const { return covers(kSize); }

    constexpr unsigned version() const { return u8(kVersionType) >> 4; }
    constexpr unsigned type() const { return u8(kVersionType) & 0x0Fu; }
    constexpr std::uint16_t checksum() const { return be16(kChecksum); }
    constexpr std::uint32_t group() const { return be32(kGroup); }

private:
    static constexpr std::size_t kVersionType = 0, kChecksum = 2, kGroup = 4;
};

}  // namespace corvane

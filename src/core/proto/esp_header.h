#pragma once
// An ESP header as the program shows it: the security association id and the first 18 bytes of
// the opaque transform data, 22 bytes in all.
#include <cstdint>

#include "proto/header_view.h"

namespace corvane {

class EspHeader : public HeaderView {
public:
    static constexpr std::size_t kOpaqueShown = 18;
    static constexpr std::size_t kSize = 4 + kOpaqueShown;

    using HeaderView::HeaderView;

    constexpr bool whole() const { return covers(kSize); }

    constexpr std::uint32_t securityAssociation() const { return be32(kSecurityAssociation); }
    // Byte i (below kOpaqueShown) of the opaque transform data.
    constexpr std::uint8_t opaque(std::size_t i) const { return u8(kOpaque + i); }

private:
    static constexpr std::size_t kSecurityAssociation = 0, kOpaque = 4;
};

}  // namespace corvane

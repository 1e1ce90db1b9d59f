#pragma once
// The fixed 20 bytes of an IPv4 header. The transport header follows at 4 x the header-length
// field, whatever that field holds (options are skipped, a value below 5 is used as it stands).
#include <cstdint>

#include "proto/header_view.h"
#include "proto/protocol_numbers.h"

namespace corvane {

class Ipv4Header : public HeaderView {
public:
    static constexpr std::size_t kSize = 20;
    static constexpr std::size_t kChecksumField = 10;

    using HeaderView::HeaderView;

    constexpr bool whole() const { return covers(kSize); }

    constexpr std::uint8_t version() const { return u8(kVersionLength) >> 4; }
    constexpr unsigned headerLengthWords() const { return u8(kVersionLength) & 0x0Fu; }
    constexpr std::size_t headerLength() const { return 4 * std::size_t{headerLengthWords()}; }
    constexpr std::size_t transportOffset() const { return offset() + headerLength(); }
    constexpr std::uint8_t typeOfService() const { return u8(kTypeOfService); }
    constexpr std::uint16_t totalLength() const { return be16(kTotalLength); }
    constexpr std::uint16_t identification() const { return be16(kIdentification); }
    // The three flag bits (reserved, don't fragment, more fragments) as one number.
    constexpr unsigned flags() const { return be16(kFlagsFragment) >> 13; }
    constexpr bool dontFragment() const { return (be16(kFlagsFragment) & 0x4000) != 0; }
    constexpr bool moreFragments() const { return (be16(kFlagsFragment) & 0x2000) != 0; }
    constexpr unsigned fragmentOffset() const { return be16(kFlagsFragment) & 0x1FFFu; }
    // More fragments follow, or this is not the first one.
    constexpr bool isFragment() const { return (be16(kFlagsFragment) & 0x3FFF) != 0; }
    constexpr std::uint8_t timeToLive() const { return u8(kTimeToLive); }
    constexpr bool hasProtocol() const { return has(kProtocol, 1); }
    constexpr std::uint8_t protocol() const { return u8(kProtocol); }
    constexpr std::uint16_t checksum() const { return be16(kChecksumField); }
    // Addresses as numbers with the first octet in the top byte.
    constexpr bool hasSource() const { return has(kSource, 4); }
    constexpr std::uint32_t source() const { return be32(kSource); }
    constexpr bool hasDestination() const { return has(kDestination, 4); }
    constexpr std::uint32_t destination() const { return be32(kDestination); }

private:
    static constexpr std::size_t kVersionLength = 0, kTypeOfService = 1, kTotalLength = 2, kIdentification = 4,
                                 kFlagsFragment = 6, kTimeToLive = 8, kProtocol = 9, kSource = 12, kDestination = 16;
};

}  // namespace corvane

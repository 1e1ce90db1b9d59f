#pragma once
// The link header at the start of a frame. The word at offset 12 tells the two layouts apart:
// above 1500 it is the frame type of an Ethernet II header (14 bytes); up to 1500 it is the length
// of an 802.3 frame, read as an 802.2 LLC header (DSAP, SSAP, control) followed by a SNAP header
// (organization code and frame type), 22 bytes in all, whatever the LLC bytes say.
#include <cstdint>

#include "proto/header_view.h"
#include "proto/protocol_numbers.h"

namespace corvane {

class EthernetHeader : public HeaderView {
public:
    static constexpr std::size_t kEthernet2Size = 14;
    static constexpr std::size_t kSnapSize = 22;

    constexpr EthernetHeader() = default;
    constexpr explicit EthernetHeader(ByteReader frame) : HeaderView(frame, 0) {}

    constexpr bool hasDestination() const { return has(kDestination, 6); }
    constexpr HardwareAddress destination() const { return hardware(kDestination); }
    constexpr bool hasSource() const { return has(kSource, 6); }
    constexpr HardwareAddress source() const { return hardware(kSource); }
    // The frame type (Ethernet II) or the 802.3 length.
    constexpr std::uint16_t typeOrLength() const { return be16(kTypeOrLength); }
    constexpr bool isEthernet2() const { return typeOrLength() > kMaxIeee8023Length; }
    // The header's size, which is where the network header starts.
    constexpr std::size_t size() const { return isEthernet2() ? kEthernet2Size : kSnapSize; }
    constexpr bool whole() const { return covers(size()); }
    constexpr std::uint16_t frameType() const { return isEthernet2() ? typeOrLength() : snapType(); }

    // 802.3 only.
    constexpr bool hasServiceAccessPoints() const { return has(kDsap, 2); }
    constexpr std::uint8_t dsap() const { return u8(kDsap); }
    constexpr std::uint8_t ssap() const { return u8(kSsap); }
    constexpr std::uint8_t control() const { return u8(kControl); }
    // The three bytes as one number, first byte highest.
    constexpr std::uint32_t organizationCode() const {
        return (std::uint32_t{u8(kOrganization)} << 16) | (std::uint32_t{u8(kOrganization + 1)} << 8) |
               u8(kOrganization + 2);
    }
    constexpr std::uint16_t snapType() const { return be16(kSnapType); }

private:
    static constexpr std::size_t kDestination = 0, kSource = 6, kTypeOrLength = 12;
    static constexpr std::size_t kDsap = 14, kSsap = 15, kControl = 16, kOrganization = 17, kSnapType = 20;
};

}  // namespace corvane

#pragma once
// The fixed 20 bytes of a TCP header.
#include <cstdint>

#include "proto/header_view.h"

namespace corvane {

class TcpHeader : public HeaderView {
public:
    static constexpr std::size_t kSize = 20;
    static constexpr std::size_t kChecksumField = 16;

    using HeaderView::HeaderView;

    constexpr bool whole() const { return covers(kSize); }

    constexpr bool hasPorts() const { return has(kSourcePort, 4); }
    constexpr std::uint16_t sourcePort() const { return be16(kSourcePort); }
    constexpr std::uint16_t destinationPort() const { return be16(kDestinationPort); }
    constexpr bool hasSequence() const { return has(kSequence, 4); }
    constexpr std::uint32_t sequence() const { return be32(kSequence); }
    constexpr bool hasAcknowledgement() const { return has(kAcknowledgement, 4); }
    constexpr std::uint32_t acknowledgement() const { return be32(kAcknowledgement); }
    // 4 x the data-offset field.
    constexpr bool hasHeaderLength() const { return has(kDataOffset, 1); }
    constexpr std::size_t headerLength() const { return 4 * std::size_t{static_cast<unsigned>(u8(kDataOffset) >> 4)}; }
    constexpr bool hasFlags() const { return has(kFlags, 1); }
    constexpr std::uint8_t flags() const { return u8(kFlags); }
    constexpr std::uint16_t window() const { return be16(kWindow); }
    constexpr std::uint16_t checksum() const { return be16(kChecksumField); }
    constexpr std::uint16_t urgentPointer() const { return be16(kUrgentPointer); }

private:
    static constexpr std::size_t kSourcePort = 0, kDestinationPort = 2, kSequence = 4, kAcknowledgement = 8,
                                 kDataOffset = 12, kFlags = 13, kWindow = 14, kUrgentPointer = 18;
};

}  // namespace corvane

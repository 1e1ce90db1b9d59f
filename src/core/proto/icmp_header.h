#pragma once
// The first 8 bytes of an ICMP message: type, code, checksum, and the identifier and sequence
// number of the echo messages (shown for every type).
#include <cstdint>

#include "proto/header_view.h"

namespace corvane {

class IcmpHeader : public HeaderView {
public:
    static constexpr std::size_t kSize = 8;
    static constexpr std::size_t kChecksumField = 2;
    static constexpr std::size_t kChecksummedMinimum = 4;  // type, code and the checksum itself

    using HeaderView::HeaderView;

    constexpr bool whole() const { return covers(kSize); }

    constexpr bool hasType() const { return has(kType, 1); }
    constexpr std::uint8_t type() const { return u8(kType); }
    constexpr bool hasCode() const { return has(kCode, 1); }
    constexpr std::uint8_t code() const { return u8(kCode); }
    constexpr std::uint16_t checksum() const { return be16(kChecksumField); }
    constexpr bool hasIdentifier() const { return has(kIdentifier, 2); }
    constexpr std::uint16_t identifier() const { return be16(kIdentifier); }
    constexpr bool hasSequence() const { return has(kSequence, 2); }
    constexpr std::uint16_t sequence() const { return be16(kSequence); }
    // Where the datagram quoted by an error message starts, relative to the frame.
    constexpr std::size_t quotedOffset() const { return offset() + kSize; }

private:
    static constexpr std::size_t kType = 0, kCode = 1, kIdentifier = 4, kSequence = 6;
};

}  // namespace corvane

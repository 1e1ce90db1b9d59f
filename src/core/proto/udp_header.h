#pragma once
// The 8 bytes of a UDP header.
#include <cstdint>

#include "proto/header_view.h"

namespace corvane {

class UdpHeader : public HeaderView {
public:
    static constexpr std::size_t kSize = 8;
    static constexpr std::size_t kChecksumField = 6;

    using HeaderView::HeaderView;

    constexpr bool whole() const { return covers(kSize); }

    constexpr bool hasPorts() const { return has(kSourcePort, 4); }
    constexpr std::uint16_t sourcePort() const { return be16(kSourcePort); }
    constexpr std::uint16_t destinationPort() const { return be16(kDestinationPort); }
    constexpr std::uint16_t length() const { return be16(kLength); }
    constexpr std::uint16_t checksum() const { return be16(kChecksumField); }

private:
    static constexpr std::size_t kSourcePort = 0, kDestinationPort = 2, kLength = 4;
};

}  // namespace corvane

#pragma once
// An ARP or RARP packet, read with the Ethernet and IPv4 layout (28 bytes) whatever its two length
// fields say.
#include <cstdint>

#include "proto/header_view.h"
#include "proto/protocol_numbers.h"

namespace corvane {

class ArpHeader : public HeaderView {
public:
    static constexpr std::size_t kSize = 28;

    using HeaderView::HeaderView;

    constexpr bool whole() const { return covers(kSize); }

    constexpr std::uint16_t hardwareType() const { return be16(kHardwareType); }
    constexpr std::uint16_t protocolType() const { return be16(kProtocolType); }
    constexpr std::uint8_t hardwareLength() const { return u8(kHardwareLength); }
    constexpr std::uint8_t protocolLength() const { return u8(kProtocolLength); }
    constexpr bool hasOperation() const { return has(kOperation, 2); }
    constexpr std::uint16_t operation() const { return be16(kOperation); }
    // The sender's hardware and protocol addresses, which lie side by side.
    constexpr bool hasSender() const { return has(kSenderHardware, 10); }
    constexpr bool hasSenderHardware() const { return has(kSenderHardware, 6); }
    constexpr HardwareAddress senderHardware() const { return hardware(kSenderHardware); }
    constexpr bool hasSenderAddress() const { return has(kSenderAddress, 4); }
    constexpr std::uint32_t senderAddress() const { return be32(kSenderAddress); }
    constexpr HardwareAddress targetHardware() const { return hardware(kTargetHardware); }
    constexpr bool hasTargetAddress() const { return has(kTargetAddress, 4); }
    constexpr std::uint32_t targetAddress() const { return be32(kTargetAddress); }

private:
    static constexpr std::size_t kHardwareType = 0, kProtocolType = 2, kHardwareLength = 4, kProtocolLength = 5,
                                 kOperation = 6, kSenderHardware = 8, kSenderAddress = 14, kTargetHardware = 18,
                                 kTargetAddress = 24;
};

}  // namespace corvane

#pragma once
// The protocol numbers the program tells apart, as typed constants: the frame types of the link
// header (EtherType), the protocol numbers of the IPv4 header and the ARP operations. A frame
// type and an IP protocol number are different types, so one cannot stand in for the other.
#include <cstdint>

namespace corvane {

enum class EtherType : std::uint16_t {
    Ipv4 = 0x0800,
    Arp = 0x0806,
    Rarp = 0x8035,
};

enum class IpProtocol : std::uint8_t {
    Icmp = 1,
    Igmp = 2,
    Tcp = 6,
    Udp = 17,
    Esp = 50,
};

enum class ArpOperation : std::uint16_t {
    Request = 1,
    Reply = 2,
    RarpRequest = 3,
    RarpReply = 4,
};

// The word at offset 12 of a frame is a frame type above this value and an 802.3 length up to it.
inline constexpr std::uint16_t kMaxIeee8023Length = 1500;

constexpr bool operator==(std::uint16_t number, EtherType type) { return number == static_cast<std::uint16_t>(type); }
constexpr bool operator==(std::uint8_t number, IpProtocol protocol) {
    return number == static_cast<std::uint8_t>(protocol);
}
constexpr bool operator==(std::uint16_t number, ArpOperation operation) {
    return number == static_cast<std::uint16_t>(operation);
}

}  // namespace corvane

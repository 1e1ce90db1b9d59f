#pragma once
// Names shown for IPv4 header fields on the packet page.
#include <cstdint>
#include <string_view>

namespace corvane {

// The precedence name of a type-of-service byte (its top three bits).
std::string_view ipPrecedenceName(std::uint8_t tos);
// " ( udp )", " ( tcp )", " ( icmp )", or " ( unknown )" for every other protocol.
std::string_view ipProtocolName(std::uint8_t protocol);

}  // namespace corvane

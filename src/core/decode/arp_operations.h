#pragma once
// Names of ARP and RARP operations.
#include <cstdint>
#include <string_view>

namespace corvane {

// "arp request", "arp reply", "rarp request", "rarp reply", or "unknown type" for other values
// (the same for ARP and RARP frames).
std::string_view arpOperationName(std::uint16_t operation);

}  // namespace corvane

#pragma once
// The explanation shown after an ICMP code on the packet page.
#include <cstdint>
#include <string_view>

namespace corvane {

// " ( net unreachable )" and so on for the known (type, code) pairs; empty for every other pair.
std::string_view icmpCodeText(std::uint8_t type, std::uint8_t code);

}  // namespace corvane

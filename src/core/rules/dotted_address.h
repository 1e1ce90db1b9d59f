#pragma once
// IPv4 addresses as dotted text, with the address as a number whose top byte is the first octet.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// The standard dotted-address conversion: one to four parts separated by ".", each decimal, octal
// (leading "0") or hexadecimal (leading "0x"); the last part fills the remaining bytes ("10.1" is
// 10.0.0.1). The text may be followed by white space and anything after it. Nothing when the text
// does not convert.
std::optional<std::uint32_t> parseDottedAddress(std::string_view text);

// "%d.%d.%d.%d"
std::string dottedAddress(std::uint32_t address);

}  // namespace corvane

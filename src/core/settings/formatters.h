#pragma once
// Small helpers used throughout the windows: limiting a number to a range, and the display texts
// of byte counts, rates and IPv4 addresses.
#include <cstdint>
#include <string>

namespace corvane {

// low if value < low; high if value > high; otherwise value (unsigned comparisons).
constexpr std::uint32_t limit(std::uint32_t low, std::uint32_t value, std::uint32_t high) {
    return value < low ? low : (value > high ? high : value);
}

// "%d B" below 1024, then "%d.%d kB" below 1024 kB, then "%d.%d MB"; 1 kB is 1024 bytes and the
// one decimal digit is cut, not rounded.
std::string formatSize(std::uint32_t bytes);

// Bytes per second as "%d.%d kbps" below 1000 kbps, else "%d.%d Mbps"; 1 kbps is 1000 bit/s and the
// decimal digit is cut. The bit count is computed in 64 bits, so rates of 2 Gbit/s and more still
// read right; a negative rate shows as "-" and the text of its magnitude.
std::string formatRate(std::int32_t bytesPerSecond);

// "a.b.c.d" of an address held as its four bytes in network order, as they lie in memory (the
// way a socket address or a memcpy from a frame holds it). For an address held as a number with
// the first octet in the top byte, rules/dotted_address.h has dottedAddress().
std::string dottedAddressNetworkOrder(std::uint32_t networkOrder);

}  // namespace corvane

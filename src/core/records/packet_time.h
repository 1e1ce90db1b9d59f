#pragma once
// The moment a frame was handed to the program, in local wall-clock time.
#include <array>
#include <cstdint>
#include <span>

namespace corvane {

struct PacketTime {
    std::uint16_t year = 0;
    std::uint16_t month = 0;
    std::uint16_t dayOfWeek = 0;  // 0 = Sunday
    std::uint16_t day = 0;
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t millisecond = 0;

    friend bool operator==(const PacketTime&, const PacketTime&) = default;
};

inline constexpr std::size_t kPacketTimeSize = 16;

// The stored form: the eight fields as little-endian 16-bit values, in field order.
std::array<std::uint8_t, kPacketTimeSize> encodePacketTime(const PacketTime& t);
void encodePacketTime(const PacketTime& t, std::uint8_t* out);
// Decodes 16 bytes; fewer gives a zero time.
PacketTime decodePacketTime(std::span<const std::uint8_t> bytes);

// Civil time of a count of seconds since 1970-01-01 00:00:00 plus a millisecond part; the caller
// adds its local UTC offset to the seconds beforehand.
PacketTime packetTimeFromEpoch(std::int64_t seconds, int millisecond);
// The inverse: seconds since 1970-01-01 00:00:00 of the civil fields (day of week ignored).
std::int64_t epochFromPacketTime(const PacketTime& t);

// "%.2d:%.2d:%.2d:%.3d" of hour, minute, second, millisecond; writes 12 or more characters into
// out (room for 32) and returns the count.
std::size_t formatTimeColumn(const PacketTime& t, char* out);

}  // namespace corvane

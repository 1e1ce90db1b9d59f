#include "records/packet_time.h"

#include <cstdio>

#include "util/byte_reader.h"

namespace corvane {

void encodePacketTime(const PacketTime& t, std::uint8_t* out) {
    const std::uint16_t f[8] = {t.year, t.month, t.dayOfWeek, t.day, t.hour, t.minute, t.second, t.millisecond};
    for (int i = 0; i < 8; ++i) putLe16(out + 2 * i, f[i]);
}

std::array<std::uint8_t, kPacketTimeSize> encodePacketTime(const PacketTime& t) {
    std::array<std::uint8_t, kPacketTimeSize> out{};
    encodePacketTime(t, out.data());
    return out;
}

PacketTime decodePacketTime(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kPacketTimeSize) return {};
    ByteReader r(bytes);
    return {r.le16(0), r.le16(2), r.le16(4), r.le16(6), r.le16(8), r.le16(10), r.le16(12), r.le16(14)};
}

namespace {
// Howard Hinnant's days-from-civil and civil-from-days algorithms (proleptic Gregorian).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}
}  // namespace

PacketTime packetTimeFromEpoch(std::int64_t seconds, int millisecond) {
    std::int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    std::int64_t rem = seconds - days * 86400;
    PacketTime t;
    t.hour = static_cast<std::uint16_t>(rem / 3600);
    t.minute = static_cast<std::uint16_t>((rem % 3600) / 60);
    t.second = static_cast<std::uint16_t>(rem % 60);
    t.millisecond = static_cast<std::uint16_t>(millisecond);
    t.dayOfWeek = static_cast<std::uint16_t>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    t.year = static_cast<std::uint16_t>(y + (m <= 2));
    t.month = static_cast<std::uint16_t>(m);
    t.day = static_cast<std::uint16_t>(d);
    return t;
}

std::int64_t epochFromPacketTime(const PacketTime& t) {
    const unsigned m = t.month >= 1 && t.month <= 12 ? t.month : 1;
    const unsigned d = t.day >= 1 && t.day <= 31 ? t.day : 1;
    return daysFromCivil(t.year, m, d) * 86400 + std::int64_t{t.hour} * 3600 + std::int64_t{t.minute} * 60 +
           t.second;
}

std::size_t formatTimeColumn(const PacketTime& t, char* out) {
    // Fast path for the usual ranges; anything wider falls back to the printf form.
    if (t.hour < 100 && t.minute < 100 && t.second < 100 && t.millisecond < 1000) {
        auto two = [](char* p, unsigned v) { p[0] = char('0' + v / 10); p[1] = char('0' + v % 10); };
        two(out, t.hour);
        out[2] = ':';
        two(out + 3, t.minute);
        out[5] = ':';
        two(out + 6, t.second);
        out[8] = ':';
        out[9] = char('0' + t.millisecond / 100);
        out[10] = char('0' + (t.millisecond / 10) % 10);
        out[11] = char('0' + t.millisecond % 10);
        return 12;
    }
    int n = std::snprintf(out, 32, "%.2d:%.2d:%.2d:%.3d", t.hour, t.minute, t.second, t.millisecond);
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

}  // namespace corvane

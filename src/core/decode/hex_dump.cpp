#include "decode/hex_dump.h"

#include <cstring>

#include "decode/text_writer.h"
#include "util/byte_reader.h"

namespace corvane {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

// "%02X " of every byte value, padded to four characters so a group is one 4-byte copy; the
// fourth character is always overwritten by what follows (the next group or the padding).
struct HexGroups {
    char text[256][4];
    constexpr HexGroups() : text{} {
        for (int b = 0; b < 256; ++b) {
            text[b][0] = kHexDigits[b >> 4];
            text[b][1] = kHexDigits[b & 15];
            text[b][2] = ' ';
            text[b][3] = ' ';
        }
    }
};
constexpr HexGroups kGroups;

char* putGroup(char* p, std::uint8_t b) {
    std::memcpy(p, kGroups.text[b], 4);
    return p + 3;
}

// Digits of "%04X" of offset.
std::size_t offsetWidth(std::size_t offset) {
    std::size_t digits = 4;
    for (std::size_t v = offset >> 16; v != 0; v >>= 4) ++digits;
    return digits;
}

char* putOffset(char* p, std::size_t offset) {
    const std::size_t digits = offsetWidth(offset);
    for (std::size_t i = digits; i > 0; --i) {
        p[i - 1] = kHexDigits[offset & 15];
        offset >>= 4;
    }
    return p + digits;
}

}  // namespace

std::size_t hexDumpSize(std::size_t n) {
    // A full line: offset, 2 spaces, 49 hex columns, 2 spaces, 16 ASCII, "\r\n". The last line
    // (r = n mod 16 bytes, possibly none): offset, 2 spaces, 51 hex and padding columns, r ASCII,
    // "\r\n\r\n\r\n".
    const std::size_t full = n / 16;
    std::size_t size = 0;
    for (std::size_t line = 0; line <= full; ++line) size += offsetWidth(line * 16) + 2;
    return size + full * (49 + 2 + 16 + 2) + 51 + (n % 16) + 6;
}

void appendHexDump(std::string& out, std::span<const std::uint8_t> bytes) {
    const ByteReader r(bytes);
    const std::size_t n = r.size();
    const std::size_t start = out.size();
    const std::size_t size = hexDumpSize(n);
    out.resize(start + size);
    char* const begin = out.data() + start;
    char* p = begin;

    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        p = putOffset(p, i);
        *p++ = ' ';
        *p++ = ' ';
        const std::span<const std::uint8_t> line = r.slice(i, 16);
        for (std::size_t k = 0; k < 8; ++k) p = putGroup(p, line[k]);
        *p++ = ' ';
        for (std::size_t k = 8; k < 16; ++k) p = putGroup(p, line[k]);
        *p++ = ' ';
        *p++ = ' ';
        for (std::size_t k = 0; k < 16; ++k) *p++ = hexDisplayChar(line[k]);
        *p++ = '\r';
        *p++ = '\n';
    }

    // The last line, with the r remaining bytes (none when n is a multiple of 16): their hex
    // groups, padding so that the ASCII column still starts at column 57, their characters.
    const std::size_t rest = n - i;
    p = putOffset(p, i);
    *p++ = ' ';
    *p++ = ' ';
    for (std::size_t k = 0; k < rest; ++k) {
        p = putGroup(p, r.u8(i + k));
        if (k == 7) *p++ = ' ';
    }
    const std::size_t padding = 3 * (16 - rest) + (rest < 8 ? 3 : 2);
    std::memset(p, ' ', padding);
    p += padding;
    for (std::size_t k = 0; k < rest; ++k) *p++ = hexDisplayChar(r.u8(i + k));
    std::memcpy(p, "\r\n\r\n\r\n", 6);
    p += 6;
    // p - begin == size by construction; trim defensively should the two ever disagree.
    out.resize(start + static_cast<std::size_t>(p - begin));
}

void appendDumpHeader(std::string& out, std::uint32_t frameNumber) {
    TextWriter w(out);
    w.lit("- - - - - - - - - - - - - - - - Frame ");
    w.dec(frameNumber);
    w.lit(" - - - - - - - - - - - - - - - - -\r\n\r\n\r\n\r\n");
    w.lit("ADDR  HEX                                                ASCII\r\n");
}

}  // namespace corvane

#include "rules/dotted_address.h"


namespace corvane {

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}
}  // namespace

std::optional<std::uint32_t> parseDottedAddress(std::string_view text) {
    std::uint32_t parts[4] = {};
    std::size_t partCount = 0;
    std::size_t i = 0;
    std::uint64_t value = 0;
    for (;;) {
        if (i >= text.size() || !isDigit(text[i])) return std::nullopt;
        unsigned base = 10;
        if (text[i] == '0') {
            base = 8;
            ++i;
            // "0x" counts as a prefix only when a hexadecimal digit follows it.
            if (i + 1 < text.size() && (text[i] == 'x' || text[i] == 'X') && digitValue(text[i + 1]) < 16) {
                base = 16;
                ++i;
            }
        }
        value = 0;
        while (i < text.size() && digitValue(text[i]) < static_cast<int>(base)) {
            value = value * base + static_cast<unsigned>(digitValue(text[i]));
            if (value > 0xFFFFFFFFull) return std::nullopt;
            ++i;
        }
        // Octal parts stop at "8" and "9", which then count as trailing garbage.
        if (i < text.size() && text[i] == '.') {
            if (partCount >= 3 || value > 0xFF) return std::nullopt;
            parts[partCount++] = static_cast<std::uint32_t>(value);
            ++i;
            continue;
        }
        break;
    }
    if (i < text.size() && !isSpace(text[i])) return std::nullopt;
    static constexpr std::uint64_t kLastMax[4] = {0xFFFFFFFFull, 0xFFFFFFull, 0xFFFFull, 0xFFull};
    if (value > kLastMax[partCount]) return std::nullopt;
    std::uint32_t address = static_cast<std::uint32_t>(value);
    for (std::size_t p = 0; p < partCount; ++p) address |= parts[p] << (24 - 8 * p);
    return address;
}

std::string dottedAddress(std::uint32_t address) {
    // At most "255.255.255.255": fits the string's own buffer, so no allocation.
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const unsigned octet = (address >> shift) & 0xFFu;
        if (octet >= 100) text.push_back(static_cast<char>('0' + octet / 100));
        if (octet >= 10) text.push_back(static_cast<char>('0' + octet / 10 % 10));
        text.push_back(static_cast<char>('0' + octet % 10));
        if (shift) text.push_back('.');
    }
    return text;
}

}  // namespace corvane

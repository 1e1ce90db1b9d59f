/*
 * Converts between host-order address values and dotted text, with the first part in the top byte.
 */
#include "tools/ipv4_text.h"

namespace corvane {

std::string dottedText(Ipv4 a) {
    return std::to_string(a >> 24) + '.' + std::to_string((a >> 16) & 0xFF) + '.' + std::to_string((a >> 8) & 0xFF) +
           '.' + std::to_string(a & 0xFF);
}

std::optional<Ipv4> parseDotted(std::string_view text) {
    Ipv4 value = 0;
    std::size_t pos = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (pos >= text.size() || text[pos] != '.') return std::nullopt;
            ++pos;
        }
        unsigned n = 0;
        std::size_t digits = 0;
        // Reads up to four digits so that "1234" is caught by the digits > 3 test, while a longer
        // run cannot overflow n.
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && digits < 4) {
            n = n * 10 + static_cast<unsigned>(text[pos] - '0');
            ++pos;
            ++digits;
        }
        if (digits == 0 || digits > 3 || n > 255) return std::nullopt;
        // Shifts earlier parts up a byte: 10.1 gives 0x0A, then 0x0A01.
        value = (value << 8) | n;
    }
    if (pos != text.size()) return std::nullopt;
    return value;
}

}  // namespace corvane

#include "generator/hex_lines.h"

#include <algorithm>

namespace corvane {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";
constexpr char kOffsetDigits[] = "0123456789ABCDEF";

// A line with its offset and separator, fields and characters blank; byteCount fields follow.
HexLine emptyLine(std::size_t offset) {
    HexLine line;
    line.fill(' ');
    line[0] = kOffsetDigits[(offset >> 12) & 0xF];
    line[1] = kOffsetDigits[(offset >> 8) & 0xF];
    line[2] = kOffsetDigits[(offset >> 4) & 0xF];
    line[3] = kOffsetDigits[offset & 0xF];
    line[4] = ':';
    line[54] = '|';
    return line;
}

void putByte(HexLine& line, std::size_t k, std::uint8_t byte) {
    line[kHexFirstDigitColumn + 3 * k] = kHexDigits[byte >> 4];
    line[kHexFirstDigitColumn + 3 * k + 1] = kHexDigits[byte & 0xF];
    line[kHexCharColumn + k] = hexDisplayChar(byte);
}

template <typename ByteAt>
HexLines buildLines(std::size_t n, ByteAt byteAt) {
    HexLines result;
    result.frameSize = n;
    result.lines.reserve((n + kHexBytesPerLine - 1) / kHexBytesPerLine);
    for (std::size_t offset = 0; offset < n; offset += kHexBytesPerLine) {
        HexLine line = emptyLine(offset);
        const std::size_t count = std::min(kHexBytesPerLine, n - offset);
        for (std::size_t k = 0; k < count; ++k) putByte(line, k, byteAt(offset + k));
        result.lines.push_back(line);
    }
    return result;
}

}  // namespace

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

HexLines blankHexLines(std::size_t n) {
    return buildLines(std::min(n, kHexEditorMaxFrame), [](std::size_t) { return std::uint8_t{0}; });
}

HexLines hexLinesFromBytes(std::span<const std::uint8_t> bytes) {
    return buildLines(std::min(bytes.size(), kHexEditorMaxFrame), [&](std::size_t i) { return bytes[i]; });
}

void parseHexLines(const HexLines& lines, std::vector<std::uint8_t>& out) {
    const std::size_t n = std::min(lines.frameSize, lines.lines.size() * kHexBytesPerLine);
    out.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const HexLine& line = lines.lines[i / kHexBytesPerLine];
        const std::size_t column = kHexFirstDigitColumn + 3 * (i % kHexBytesPerLine);
        out[i] = static_cast<std::uint8_t>(hexDigitValue(line[column]) << 4 | hexDigitValue(line[column + 1]));
    }
}

std::vector<std::uint8_t> parseHexLines(const HexLines& lines) {
    std::vector<std::uint8_t> out;
    parseHexLines(lines, out);
    return out;
}

}  // namespace corvane

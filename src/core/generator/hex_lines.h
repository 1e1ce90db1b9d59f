#pragma once
// The hex editor's line store: a frame held as its display lines, sixteen bytes a line.
//
// A line is 72 characters: "%04X: " (the offset of its first byte), sixteen byte fields of two
// lower-case hex digits and a blank (byte k in columns 6 + 3k and 7 + 3k), "| ", then one
// character per byte from column 56. The lines are the store; the bytes are parsed back from the
// digits whenever they are needed. On a partial last line the missing fields and characters are
// blanks.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "decode/hex_dump.h"  // hexDisplayChar, the character column's character of a byte

namespace corvane {

inline constexpr std::size_t kHexLineLength = 72;
inline constexpr std::size_t kHexBytesPerLine = 16;
inline constexpr int kHexFirstDigitColumn = 6;
inline constexpr int kHexLastDigitColumn = 52;
inline constexpr int kHexCharColumn = 56;
// The largest frame the editor holds: its last offset, 0xFFF0, still fits the four offset digits,
// so every line keeps its 72 characters.
inline constexpr std::size_t kHexEditorMaxFrame = 65536;

using HexLine = std::array<char, kHexLineLength>;

struct HexLines {
    std::size_t frameSize = 0;
    std::vector<HexLine> lines;  // frameSize / 16 rounded up
};

// The value of a hex digit of either case; 0 for any other character.
int hexDigitValue(char c);

// A blank frame of n bytes (every field "00", every character "."); n is cut to kHexEditorMaxFrame.
HexLines blankHexLines(std::size_t n);
// The lines of the given bytes (at most kHexEditorMaxFrame of them are taken).
HexLines hexLinesFromBytes(std::span<const std::uint8_t> bytes);
// The frameSize bytes, line by line and field by field. Into out (resized), so a caller that
// parses after every keystroke reuses one buffer.
void parseHexLines(const HexLines& lines, std::vector<std::uint8_t>& out);
std::vector<std::uint8_t> parseHexLines(const HexLines& lines);

}  // namespace corvane

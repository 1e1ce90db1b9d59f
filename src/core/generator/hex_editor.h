#pragma once
// The hex editor as a pure model: its lines, the caret, the view (first visible line and the lines
// that fit), and what keys, typed characters and scroll requests do to them. The widget paints
// the lines and turns its events into these calls.
//
// The caret's line counts from the first visible line; its column is a hex-digit column. Moving
// the caret never scrolls, so it may rest below the visible lines. Scrolling puts it back on the
// first digit of the first visible line.
#include <cstddef>
#include <optional>
#include <string_view>

#include "generator/hex_lines.h"

namespace corvane {

struct HexCaret {
    std::size_t line = 0;  // relative to the first visible line
    int column = kHexFirstDigitColumn;
    friend bool operator==(const HexCaret&, const HexCaret&) = default;
};

enum class HexKey { PageUp, Home, Left, Up, Right, Down, Other };
enum class HexScroll { LineUp, LineDown, PageUp, PageDown, Thumb, Top, Bottom, Other };

struct HexEditor {
    HexLines lines;
    HexCaret caret;
    std::size_t firstLine = 0;     // scroll position
    std::size_t linesThatFit = 0;  // whole lines in the window
};

// One typed digit as it lands in the lines: the digit and the byte's new character.
struct HexEdit {
    std::size_t line = 0;  // absolute line index
    int digitColumn = 0;
    char digit = 0;
    int charColumn = 0;
    char shown = 0;
};

// The caret after a key, for a frame of frameSize bytes viewed from firstLine.
HexCaret moveHexCaret(HexCaret caret, HexKey key, std::size_t frameSize, std::size_t firstLine);

// Whether the caret rests on a digit of a byte of the frame (it does not in an empty frame, or
// when the view is scrolled past the last line).
bool hexCaretOnByte(HexCaret caret, std::size_t frameSize, std::size_t firstLine);

// The byte the caret is on: its absolute line, its place k (0 to 15) on the line, and the column
// of its first digit (the caret is on that digit or on the one after it).
struct HexCaretByte {
    std::size_t line = 0;
    std::size_t indexInLine = 0;
    int firstDigitColumn = 0;
    std::size_t index() const { return line * kHexBytesPerLine + indexInLine; }
};
// Nothing when the caret is not on a byte of the frame (as hexCaretOnByte).
std::optional<HexCaretByte> hexCaretByte(const HexEditor& editor);

// The line count plus 2 minus the lines that fit, or 0 when that is negative.
std::size_t hexScrollMax(std::size_t lineCount, std::size_t linesThatFit);

// Replaces the frame; the view goes back to the top and the caret to the first digit.
void setHexEditorLines(HexEditor& editor, HexLines lines);
// True when the caret moved.
bool pressHexKey(HexEditor& editor, HexKey key);
// Only 0 to 9 and a to f are taken, and only while the caret is on a byte: the digit is written,
// the byte's character follows it, and the caret moves as with Right. The edit is returned so the
// caller can redraw and redecode; nothing when the character was ignored.
std::optional<HexEdit> typeHexChar(HexEditor& editor, char c);
// True when the scroll position changed (the caret then goes to line 0, column 6). thumb is the
// position for HexScroll::Thumb.
bool scrollHexEditor(HexEditor& editor, HexScroll request, std::size_t thumb = 0);
// A new window height in whole lines: the scroll position is lowered to the new maximum if needed.
void resizeHexEditor(HexEditor& editor, std::size_t linesThatFit);

// The frame size typed into the generator's size box: the decimal digits at its start (0 without
// one), held to kHexEditorMaxFrame; limited tells whether the typed value was larger.
struct HexFrameSize {
    std::size_t size = 0;
    bool limited = false;
};
HexFrameSize hexFrameSizeOf(std::string_view text);

}  // namespace corvane

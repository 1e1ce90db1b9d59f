#include "generator/hex_editor.h"

#include <algorithm>

namespace corvane {

namespace {

std::size_t lineCountOf(std::size_t frameSize) { return (frameSize + kHexBytesPerLine - 1) / kHexBytesPerLine; }

// The last hex-digit column of an absolute line: 3r + 4 on a partial last line, else 52.
int lastDigitColumn(std::size_t line, std::size_t frameSize) {
    const std::size_t r = frameSize % kHexBytesPerLine;
    if (r != 0 && line + 1 == lineCountOf(frameSize)) return static_cast<int>(3 * r + 4);
    return kHexLastDigitColumn;
}

// The blank after each byte field: columns 8, 11, ... 53.
bool isFieldBlank(int column) { return column >= kHexFirstDigitColumn && (column - kHexFirstDigitColumn) % 3 == 2; }

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

}  // namespace

bool hexCaretOnByte(HexCaret caret, std::size_t frameSize, std::size_t firstLine) {
    const std::size_t line = firstLine + caret.line;
    if (line >= lineCountOf(frameSize)) return false;
    if (caret.column < kHexFirstDigitColumn || isFieldBlank(caret.column)) return false;
    return caret.column <= lastDigitColumn(line, frameSize);
}

std::optional<HexCaretByte> hexCaretByte(const HexEditor& editor) {
    const HexCaret caret = editor.caret;
    if (!hexCaretOnByte(caret, editor.lines.frameSize, editor.firstLine)) return std::nullopt;
    HexCaretByte byte;
    byte.line = editor.firstLine + caret.line;
    byte.indexInLine = static_cast<std::size_t>(caret.column / 3 - 2);
    // The byte's first digit follows a blank; otherwise the caret is on its second digit.
    const HexLine& line = editor.lines.lines[byte.line];
    byte.firstDigitColumn = line[static_cast<std::size_t>(caret.column - 1)] == ' ' ? caret.column : caret.column - 1;
    return byte;
}

HexCaret moveHexCaret(HexCaret caret, HexKey key, std::size_t frameSize, std::size_t firstLine) {
    const std::size_t lines = lineCountOf(frameSize);
    const std::size_t line = firstLine + caret.line;
    switch (key) {
        case HexKey::PageUp:
            caret.line = 0;
            break;
        case HexKey::Home:
            caret.column = kHexFirstDigitColumn;
            break;
        case HexKey::Left: {
            int column = caret.column - 1;
            if (isFieldBlank(column)) --column;
            if (column >= kHexFirstDigitColumn) caret.column = column;
            break;
        }
        case HexKey::Up:
            if (caret.line > 0) --caret.line;
            break;
        case HexKey::Right: {
            if (line >= lines) break;  // not on the frame: nowhere to go
            int column = caret.column + 1;
            if (isFieldBlank(column)) ++column;
            if (column > kHexLastDigitColumn) {
                if (line + 1 < lines) {
                    ++caret.line;
                    caret.column = kHexFirstDigitColumn;
                }
            } else if (column <= lastDigitColumn(line, frameSize)) {
                caret.column = column;
            }
            break;
        }
        case HexKey::Down:
            if (line + 1 < lines && caret.column <= lastDigitColumn(line + 1, frameSize)) ++caret.line;
            break;
        case HexKey::Other:
            break;
    }
    return caret;
}

std::size_t hexScrollMax(std::size_t lineCount, std::size_t linesThatFit) {
    return lineCount + 2 > linesThatFit ? lineCount + 2 - linesThatFit : 0;
}

void setHexEditorLines(HexEditor& editor, HexLines lines) {
    editor.lines = std::move(lines);
    editor.firstLine = 0;
    editor.caret = HexCaret{};
}

bool pressHexKey(HexEditor& editor, HexKey key) {
    const HexCaret moved = moveHexCaret(editor.caret, key, editor.lines.frameSize, editor.firstLine);
    const bool changed = !(moved == editor.caret);
    editor.caret = moved;
    return changed;
}

std::optional<HexEdit> typeHexChar(HexEditor& editor, char c) {
    if (!isHexDigit(c)) return std::nullopt;
    const std::optional<HexCaretByte> on = hexCaretByte(editor);
    if (!on) return std::nullopt;
    HexEdit edit;
    edit.line = on->line;
    HexLine& line = editor.lines.lines[edit.line];
    const int column = editor.caret.column;
    line[column] = c;
    const int first = on->firstDigitColumn;
    const auto byte = static_cast<std::uint8_t>(hexDigitValue(line[first]) << 4 | hexDigitValue(line[first + 1]));
    edit.digitColumn = column;
    edit.digit = c;
    edit.charColumn = kHexCharColumn + static_cast<int>(on->indexInLine);
    edit.shown = hexDisplayChar(byte);
    line[edit.charColumn] = edit.shown;
    editor.caret = moveHexCaret(editor.caret, HexKey::Right, editor.lines.frameSize, editor.firstLine);
    return edit;
}

bool scrollHexEditor(HexEditor& editor, HexScroll request, std::size_t thumb) {
    const auto max = static_cast<long long>(hexScrollMax(editor.lines.lines.size(), editor.linesThatFit));
    const auto page = static_cast<long long>(std::max<std::size_t>(editor.linesThatFit, 1));
    const auto current = static_cast<long long>(editor.firstLine);
    long long next = current;
    switch (request) {
        case HexScroll::LineUp: next = current - 1; break;
        case HexScroll::LineDown: next = current + 1; break;
        case HexScroll::PageUp: next = current - page; break;
        case HexScroll::PageDown: next = current + page; break;
        case HexScroll::Thumb: next = static_cast<long long>(std::min<std::size_t>(thumb, kHexEditorMaxFrame)); break;
        case HexScroll::Top: next = 0; break;
        case HexScroll::Bottom: next = max; break;
        case HexScroll::Other: break;
    }
    next = std::clamp(next, 0LL, max);
    if (next == current) return false;
    editor.firstLine = static_cast<std::size_t>(next);
    editor.caret = HexCaret{};
    return true;
}

void resizeHexEditor(HexEditor& editor, std::size_t linesThatFit) {
    editor.linesThatFit = linesThatFit;
    editor.firstLine = std::min(editor.firstLine, hexScrollMax(editor.lines.lines.size(), linesThatFit));
}

HexFrameSize hexFrameSizeOf(std::string_view text) {
    HexFrameSize result;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        result.size = result.size * 10 + static_cast<std::size_t>(c - '0');
        if (result.size > kHexEditorMaxFrame) {
            result.size = kHexEditorMaxFrame;
            result.limited = true;
            break;
        }
    }
    return result;
}

}  // namespace corvane

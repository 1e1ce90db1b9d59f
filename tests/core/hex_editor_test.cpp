// The hex editor's line store and its caret, typing and scrolling model.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "generator/hex_editor.h"
#include "generator/hex_lines.h"

namespace corvane {
namespace {

std::string text(const HexLine& line) { return std::string(line.begin(), line.end()); }

const std::string kBlankFull = "0000: 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 | ................";

TEST(HexLines, BlankFramesAndPartialLastLine) {
    const HexLines four = blankHexLines(64);
    ASSERT_EQ(four.lines.size(), 4u);
    EXPECT_EQ(four.frameSize, 64u);
    for (std::size_t i = 0; i < 4; ++i) {
        std::string expected = kBlankFull;
        expected.replace(0, 4, std::string("00") + "0123"[i] + "0");
        EXPECT_EQ(text(four.lines[i]), expected);
    }
    const HexLines twenty = blankHexLines(20);
    ASSERT_EQ(twenty.lines.size(), 2u);
    EXPECT_EQ(text(twenty.lines[1]), "0010: 00 00 00 00" + std::string(37, ' ') + "| ...." + std::string(12, ' '));
    EXPECT_TRUE(blankHexLines(0).lines.empty());
    EXPECT_EQ(blankHexLines(70000).frameSize, kHexEditorMaxFrame);
    EXPECT_EQ(text(blankHexLines(kHexEditorMaxFrame).lines.back()).substr(0, 6), "FFF0: ");
}

TEST(HexLines, BytesShowDigitsAndCharacters) {
    const std::vector<std::uint8_t> bytes = {0x20, 0x21, 0x22, 0x41, 0x7C, 0x7D, 0x7E, 0x7F,
                                             0x80, 0xFF, 0x00, 0x0A, 0x30, 0x61, 0x5C, 0xAB, 0x01};
    const HexLines lines = hexLinesFromBytes(bytes);
    ASSERT_EQ(lines.lines.size(), 2u);
    EXPECT_EQ(text(lines.lines[0]), "0000: 20 21 22 41 7c 7d 7e 7f 80 ff 00 0a 30 61 5c ab | ..\"A|.......0a\\.");
    EXPECT_EQ(text(lines.lines[1]), "0010: 01" + std::string(46, ' ') + "| ." + std::string(15, ' '));
}

TEST(HexLines, ParseGivesTheBytesBack) {
    for (std::size_t n : {0u, 1u, 15u, 16u, 17u, 60u, 1514u, 65536u}) {
        SCOPED_TRACE(n);
        std::vector<std::uint8_t> bytes(n);
        for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(i * 37 + 5);
        EXPECT_EQ(parseHexLines(hexLinesFromBytes(bytes)), bytes);
        EXPECT_EQ(parseHexLines(blankHexLines(n)), std::vector<std::uint8_t>(n));
    }
}

TEST(HexCaret, KeysFollowTheCaretRules) {
    struct Case {
        std::size_t frameSize, firstLine;
        HexCaret from;
        HexKey key;
        HexCaret to;
    } cases[] = {
        // 20 bytes: a full line and a partial one of four bytes (last digit in column 16).
        {20, 0, {0, 6}, HexKey::Right, {0, 7}},
        {20, 0, {0, 7}, HexKey::Right, {0, 9}},  // over the blank between fields
        {20, 0, {0, 52}, HexKey::Right, {1, 6}},
        {20, 0, {1, 15}, HexKey::Right, {1, 16}},
        {20, 0, {1, 16}, HexKey::Right, {1, 16}},  // the last digit of the frame
        {20, 0, {0, 6}, HexKey::Left, {0, 6}},
        {20, 0, {0, 7}, HexKey::Left, {0, 6}},
        {20, 0, {0, 9}, HexKey::Left, {0, 7}},
        {20, 0, {1, 6}, HexKey::Left, {1, 6}},  // no wrap back to the line above
        {20, 0, {0, 16}, HexKey::Down, {1, 16}},
        {20, 0, {0, 18}, HexKey::Down, {0, 18}},  // past the partial line's last digit
        {20, 0, {1, 9}, HexKey::Down, {1, 9}},    // the last line
        {20, 0, {1, 9}, HexKey::Up, {0, 9}},
        {20, 0, {0, 9}, HexKey::Up, {0, 9}},
        {20, 0, {1, 16}, HexKey::Home, {1, 6}},
        {20, 0, {1, 16}, HexKey::PageUp, {0, 16}},
        {20, 0, {1, 16}, HexKey::Other, {1, 16}},  // Page Down, End and the rest
        // Full last line: Right stops at column 52.
        {32, 0, {1, 52}, HexKey::Right, {1, 52}},
        {32, 0, {0, 52}, HexKey::Down, {1, 52}},
        // Scrolled two lines down in a 64-byte frame: line 0 of the view is line 2.
        {64, 2, {1, 52}, HexKey::Right, {1, 52}},
        {64, 2, {0, 6}, HexKey::Down, {1, 6}},
        {64, 2, {1, 6}, HexKey::Down, {1, 6}},
        {64, 2, {0, 6}, HexKey::Up, {0, 6}},
        {64, 2, {1, 30}, HexKey::PageUp, {0, 30}},
        // The caret may rest below the view; it still moves along the frame.
        {64, 0, {2, 52}, HexKey::Right, {3, 6}},
        // One byte; no bytes at all.
        {1, 0, {0, 6}, HexKey::Right, {0, 7}},
        {1, 0, {0, 7}, HexKey::Right, {0, 7}},
        {0, 0, {0, 6}, HexKey::Right, {0, 6}},
        {0, 0, {0, 6}, HexKey::Down, {0, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameSize << " bytes, first line " << c.firstLine << ", caret "
                                        << c.from.line << "," << c.from.column << ", key "
                                        << static_cast<int>(c.key));
        const HexCaret to = moveHexCaret(c.from, c.key, c.frameSize, c.firstLine);
        EXPECT_EQ(to.line, c.to.line);
        EXPECT_EQ(to.column, c.to.column);
    }
}

HexEditor editorOf(HexLines lines, std::size_t fit = 10) {
    HexEditor editor;
    setHexEditorLines(editor, std::move(lines));
    resizeHexEditor(editor, fit);
    return editor;
}

TEST(HexCaretByte, TheByteUnderEitherDigitAndNoneOffTheFrame) {
    HexEditor editor = editorOf(blankHexLines(20));
    for (int column : {6, 7}) {
        editor.caret = {0, column};
        const auto byte = hexCaretByte(editor);
        ASSERT_TRUE(byte) << column;
        EXPECT_EQ(byte->line, 0u);
        EXPECT_EQ(byte->indexInLine, 0u);
        EXPECT_EQ(byte->firstDigitColumn, 6);
        EXPECT_EQ(byte->index(), 0u);
    }
    editor.caret = {1, 16};
    const auto last = hexCaretByte(editor);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->line, 1u);
    EXPECT_EQ(last->indexInLine, 3u);
    EXPECT_EQ(last->firstDigitColumn, 15);
    EXPECT_EQ(last->index(), 19u);
    editor.caret = {0, 8};  // the blank after the first byte
    EXPECT_FALSE(hexCaretByte(editor));
    editor.caret = {1, 18};  // past the last byte of the frame
    EXPECT_FALSE(hexCaretByte(editor));
}

TEST(HexTyping, DigitsOverwriteAndTheCharacterFollows) {
    HexEditor editor = editorOf(blankHexLines(64));
    const auto first = typeHexChar(editor, '4');
    ASSERT_TRUE(first);
    EXPECT_EQ(first->digitColumn, 6);
    EXPECT_EQ(first->charColumn, 56);
    EXPECT_EQ(first->shown, '@');
    EXPECT_EQ(editor.caret, (HexCaret{0, 7}));
    const auto second = typeHexChar(editor, '1');
    ASSERT_TRUE(second);
    EXPECT_EQ(second->shown, 'A');
    EXPECT_EQ(text(editor.lines.lines[0]).substr(0, 9), "0000: 41 ");
    EXPECT_EQ(editor.lines.lines[0][56], 'A');
    EXPECT_EQ(editor.caret, (HexCaret{0, 9}));
    EXPECT_EQ(parseHexLines(editor.lines)[0], 0x41);

    for (char ignored : {'A', 'F', 'g', ' ', 'x', '\n'}) EXPECT_FALSE(typeHexChar(editor, ignored)) << ignored;
    EXPECT_EQ(editor.caret, (HexCaret{0, 9}));

    // Typing "2", "0" then "2", "2": the blank shows as ".", the double quote as itself.
    for (char c : std::string("2022")) ASSERT_TRUE(typeHexChar(editor, c));
    EXPECT_EQ(std::string(&editor.lines.lines[0][56], 3), "A.\"");
}

TEST(HexTyping, LastDigitOfALineAndOfTheFrame) {
    HexEditor editor = editorOf(blankHexLines(20));
    editor.caret = {0, 52};
    const auto edit = typeHexChar(editor, 'f');
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->charColumn, 71);
    EXPECT_EQ(edit->shown, '.');  // 0x0f
    EXPECT_EQ(editor.caret, (HexCaret{1, 6}));

    editor.caret = {1, 16};
    ASSERT_TRUE(typeHexChar(editor, '7'));
    ASSERT_TRUE(typeHexChar(editor, 'c'));  // still the last digit: the caret stays
    EXPECT_EQ(editor.caret, (HexCaret{1, 16}));
    EXPECT_EQ(parseHexLines(editor.lines)[19], 0x0c);
    EXPECT_EQ(editor.lines.lines[1][59], '.');
    EXPECT_EQ(editor.lines.lines[1][60], ' ');  // the character column of a missing byte stays blank
}

TEST(HexTyping, NothingToTypeOn) {
    HexEditor empty = editorOf(blankHexLines(0));
    EXPECT_FALSE(typeHexChar(empty, '1'));
    // A one-line window scrolled to its maximum looks past the last line.
    HexEditor scrolled = editorOf(blankHexLines(16), 1);
    ASSERT_TRUE(scrollHexEditor(scrolled, HexScroll::Bottom));
    EXPECT_EQ(scrolled.firstLine, 2u);
    EXPECT_FALSE(typeHexChar(scrolled, '1'));
    EXPECT_EQ(parseHexLines(scrolled.lines), std::vector<std::uint8_t>(16));
}

TEST(HexScrolling, RequestsHeldToTheMaximum) {
    EXPECT_EQ(hexScrollMax(4, 10), 0u);
    EXPECT_EQ(hexScrollMax(100, 10), 92u);
    EXPECT_EQ(hexScrollMax(8, 10), 0u);
    EXPECT_EQ(hexScrollMax(9, 10), 1u);
    struct Case {
        std::size_t lines, fit, from;
        HexScroll request;
        std::size_t thumb, to;
    } cases[] = {
        {100, 10, 0, HexScroll::LineDown, 0, 1},   {100, 10, 0, HexScroll::LineUp, 0, 0},
        {100, 10, 5, HexScroll::LineUp, 0, 4},     {100, 10, 5, HexScroll::PageDown, 0, 15},
        {100, 10, 5, HexScroll::PageUp, 0, 0},     {100, 10, 88, HexScroll::PageDown, 0, 92},
        {100, 0, 5, HexScroll::PageDown, 0, 6},    // a page is at least one line
        {100, 10, 5, HexScroll::Thumb, 40, 40},    {100, 10, 5, HexScroll::Thumb, 500, 92},
        {100, 10, 50, HexScroll::Top, 0, 0},       {100, 10, 0, HexScroll::Bottom, 0, 92},
        {100, 10, 50, HexScroll::Other, 0, 50},    {4, 10, 0, HexScroll::LineDown, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lines << " lines, fit " << c.fit << ", from " << c.from << ", request "
                                        << static_cast<int>(c.request));
        HexEditor editor = editorOf(blankHexLines(c.lines * 16), c.fit);
        editor.firstLine = c.from;
        editor.caret = {3, 30};
        const bool changed = scrollHexEditor(editor, c.request, c.thumb);
        EXPECT_EQ(editor.firstLine, c.to);
        EXPECT_EQ(changed, c.to != c.from);
        EXPECT_EQ(editor.caret, changed ? HexCaret{} : (HexCaret{3, 30}));
    }
}

TEST(HexScrolling, BottomShowsTwoEmptyLinesAndResizeFollows) {
    HexEditor editor = editorOf(blankHexLines(100 * 16), 10);
    scrollHexEditor(editor, HexScroll::Bottom);
    EXPECT_EQ(editor.firstLine + editor.linesThatFit, 100u + 2);
    resizeHexEditor(editor, 30);  // a taller window: the position drops to the new maximum
    EXPECT_EQ(editor.firstLine, 72u);
    resizeHexEditor(editor, 5);
    EXPECT_EQ(editor.firstLine, 72u);
    setHexEditorLines(editor, blankHexLines(20));  // a new frame starts at the top
    EXPECT_EQ(editor.firstLine, 0u);
    EXPECT_EQ(editor.caret, HexCaret{});
}

TEST(HexFrameSize, LeadingDigitsHeldToTheLimit) {
    struct Case {
        const char* text;
        std::size_t size;
        bool limited;
    } cases[] = {
        {"64", 64, false},        {"0", 0, false},          {"", 0, false},
        {"abc", 0, false},        {" 20", 0, false},        {"20 bytes", 20, false},
        {"007", 7, false},        {"65536", 65536, false},  {"65537", 65536, true},
        {"99999999999999999999999999", 65536, true},
    };
    for (const Case& c : cases) {
        const HexFrameSize size = hexFrameSizeOf(c.text);
        EXPECT_EQ(size.size, c.size) << c.text;
        EXPECT_EQ(size.limited, c.limited) << c.text;
    }
}

// Long random runs of keys, digits, scroll requests and resizes over frames of every shape: the
// caret never leaves the frame once on it, every line keeps its layout, and the parsed bytes are
// always those a plain byte array gets from the same digits.
TEST(HexEditorModel, RandomSessionsKeepTheFrameAndTheCaretSound) {
    std::mt19937 random(20261231);
    const HexKey keys[] = {HexKey::PageUp, HexKey::Home, HexKey::Left, HexKey::Up, HexKey::Right, HexKey::Down, HexKey::Other};
    const HexScroll scrolls[] = {HexScroll::LineUp, HexScroll::LineDown, HexScroll::PageUp, HexScroll::PageDown,
                                 HexScroll::Thumb, HexScroll::Top, HexScroll::Bottom, HexScroll::Other};
    for (std::size_t n : {1u, 15u, 16u, 17u, 20u, 64u, 255u, 1514u}) {
        SCOPED_TRACE(n);
        std::vector<std::uint8_t> shadow(n);
        for (auto& b : shadow) b = static_cast<std::uint8_t>(random());
        HexEditor editor;
        setHexEditorLines(editor, hexLinesFromBytes(shadow));
        resizeHexEditor(editor, 1 + random() % 12);
        for (int step = 0; step < 20000; ++step) {
            const unsigned what = random() % 10;
            const bool wasOnByte = hexCaretOnByte(editor.caret, n, editor.firstLine);
            if (what < 4) {
                pressHexKey(editor, keys[random() % 7]);
            } else if (what < 8) {
                const char c = "0123456789abcdefAFgz "[random() % 21];
                const bool onByte = hexCaretOnByte(editor.caret, n, editor.firstLine);
                const std::size_t line = editor.firstLine + editor.caret.line;
                const int column = editor.caret.column;
                const auto edit = typeHexChar(editor, c);
                const bool digit = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
                ASSERT_EQ(edit.has_value(), digit && onByte);
                if (edit) {
                    const std::size_t i = line * 16 + static_cast<std::size_t>(column / 3 - 2);
                    const int value = c <= '9' ? c - '0' : c - 'a' + 10;
                    const bool high = (column - 6) % 3 == 0;
                    shadow[i] = static_cast<std::uint8_t>(high ? (shadow[i] & 0x0F) | value << 4 : (shadow[i] & 0xF0) | value);
                    ASSERT_EQ(edit->shown, hexDisplayChar(shadow[i]));
                }
            } else if (what == 8) {
                scrollHexEditor(editor, scrolls[random() % 8], random() % (n / 16 + 8));
            } else {
                resizeHexEditor(editor, random() % 14);
            }
            ASSERT_LE(editor.firstLine, hexScrollMax(editor.lines.lines.size(), editor.linesThatFit));
            const bool onByte = hexCaretOnByte(editor.caret, n, editor.firstLine);
            // Keys, digits and resizes keep a caret on the frame; a scroll puts it on the first
            // digit of the first visible line, which is on the frame unless that line is past it.
            if (what != 8) {
                ASSERT_TRUE(!wasOnByte || onByte) << step;
            } else if (editor.firstLine < editor.lines.lines.size()) {
                ASSERT_TRUE(onByte || !(editor.caret == HexCaret{})) << step;
            }
        }
        ASSERT_EQ(parseHexLines(editor.lines), shadow);
        const HexLines fresh = hexLinesFromBytes(shadow);
        ASSERT_EQ(fresh.lines, editor.lines.lines);  // digits, characters, offsets and blanks all in place
    }
}

}  // namespace
}  // namespace corvane

#include "decode/hex_dump.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace corvane {
namespace {

std::vector<std::uint8_t> run(std::uint8_t first, std::size_t n) {
    std::vector<std::uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>(first + i);
    return v;
}

std::string dump(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    appendHexDump(out, bytes);
    return out;
}

std::string spaces(std::size_t n) { return std::string(n, ' '); }

TEST(HexDump, TwentyLettersMakeAFullAndAShortLine) {
    EXPECT_EQ(dump(run(0x41, 20)),
              "0000  41 42 43 44 45 46 47 48  49 4A 4B 4C 4D 4E 4F 50   ABCDEFGHIJKLMNOP\r\n"
              "0010  51 52 53 54" +
                  spaces(40) + "QRST\r\n\r\n\r\n");
}

TEST(HexDump, LastLineShapes) {
    // n, expected text
    struct Case {
        std::size_t n;
        std::string expected;
    };
    const std::string fullLine = "0000  00 01 02 03 04 05 06 07  08 09 0A 0B 0C 0D 0E 0F   ................\r\n";
    const Case cases[] = {
        {0, "0000  " + spaces(51) + "\r\n\r\n\r\n"},
        {1, "0000  00 " + spaces(45 + 3) + ".\r\n\r\n\r\n"},
        {7, "0000  00 01 02 03 04 05 06 " + spaces(27 + 3) + ".......\r\n\r\n\r\n"},
        // The eighth byte brings the extra group space, so two spaces before the ASCII column.
        {8, "0000  00 01 02 03 04 05 06 07  " + spaces(24 + 2) + "........\r\n\r\n\r\n"},
        {9, "0000  00 01 02 03 04 05 06 07  08 " + spaces(21 + 2) + ".........\r\n\r\n\r\n"},
        {15, "0000  00 01 02 03 04 05 06 07  08 09 0A 0B 0C 0D 0E " + spaces(3 + 2) + "...............\r\n\r\n\r\n"},
        {16, fullLine + "0010" + spaces(53) + "\r\n\r\n\r\n"},
        {17, fullLine + "0010  10 " + spaces(48) + ".\r\n\r\n\r\n"},
    };
    for (const Case& c : cases) {
        const std::string text = dump(run(0, c.n));
        EXPECT_EQ(text, c.expected) << "n=" << c.n;
        EXPECT_EQ(text.size(), hexDumpSize(c.n)) << "n=" << c.n;
    }
    // Nine bytes: one line of 66 characters.
    EXPECT_EQ(dump(run(0x30, 9)).find("\r\n"), 66u);
}

TEST(HexDump, AsciiColumnShowsOnlyQuoteToBar) {
    const std::vector<std::uint8_t> bytes = {0x20, 0x21, 0x22, 0x7C, 0x7D, 0x7E, 0x00, 0x1F, 0x7F, 0x80, 0xFF, 0x41};
    const std::string text = dump(bytes);
    EXPECT_EQ(text.substr(57, 12), "..\"|.......A");
}

TEST(HexDump, MaximumFrameAndEveryLineAligned) {
    std::vector<std::uint8_t> frame(1514);
    for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<std::uint8_t>(i * 7);
    const std::string text = dump(frame);
    EXPECT_EQ(text.size(), 7123u);
    EXPECT_EQ(hexDumpSize(1514), 7123u);
    // 94 full lines of 73 characters, then the last one of 10 bytes at offset 05E0.
    std::size_t pos = 0;
    for (int line = 0; line < 94; ++line) {
        const std::size_t end = text.find("\r\n", pos);
        ASSERT_EQ(end - pos, 73u) << line;
        pos = end + 2;
    }
    EXPECT_EQ(text.substr(pos, 6), "05E0  ");
    EXPECT_EQ(text.size() - pos, 57u + 10u + 6u);
    EXPECT_EQ(text.substr(text.size() - 6), "\r\n\r\n\r\n");
}

TEST(HexDump, OffsetsPastFourDigitsWiden) {
    const std::string text = dump(std::vector<std::uint8_t>(0x10010, 0x41));
    EXPECT_EQ(text.size(), hexDumpSize(0x10010));
    EXPECT_NE(text.find("\r\nFFF0  41 "), std::string::npos);
    EXPECT_NE(text.find("\r\n10000  41 "), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 6 - 51 - 7), "10010  " + spaces(51) + "\r\n\r\n\r\n");
}

TEST(HexDump, AppendsBehindExistingText) {
    std::string out = "head";
    appendHexDump(out, run(0x41, 1));
    EXPECT_EQ(out, "head0000  41 " + spaces(48) + "A\r\n\r\n\r\n");
}

TEST(DumpHeader, FrameLineAndColumnHeader) {
    std::string out;
    appendDumpHeader(out, 12);
    const std::string dashes16 = "- - - - - - - - - - - - - - - - ";
    const std::string dashes17 = " - - - - - - - - - - - - - - - - -";
    EXPECT_EQ(out, dashes16 + "Frame 12" + dashes17 + "\r\n\r\n\r\n\r\n" + "ADDR  HEX" + spaces(48) + "ASCII\r\n");
    // "HEX" over the hex area (column 6), "ASCII" over the ASCII column (column 57).
    const std::string header = out.substr(out.find("ADDR"));
    EXPECT_EQ(header.find("HEX"), 6u);
    EXPECT_EQ(header.find("ASCII"), 57u);
    EXPECT_EQ(std::count(dashes16.begin(), dashes16.end(), '-'), 16);
    EXPECT_EQ(std::count(dashes17.begin(), dashes17.end(), '-'), 17);

    out.clear();
    appendDumpHeader(out, 4000000000u);
    EXPECT_NE(out.find("Frame 4000000000 "), std::string::npos);
}

}  // namespace
}  // namespace corvane

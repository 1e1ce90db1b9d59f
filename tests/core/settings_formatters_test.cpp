/*
 * Checks the small conversions between stored or raw values and what the user sees or types:
 * clamping, sizes, rates, dotted addresses and the file name on the command line. The functions
 * under test are called with plain values and share no state, so the tests can run in any order.
 * Most are tables in which the rows next to a limit matter most.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "settings/command_line.h"
#include "settings/formatters.h"

namespace corvane {
namespace {

// -10 stored unsigned is 4294967286, which is above 300 and so gives the upper bound, not the
// lower one.
TEST(Limit, ComparesUnsigned) {
    const struct {
        std::uint32_t low, value, high, expected;
    } cases[] = {
        {30, 10, 300, 30},   {30, 400, 300, 300}, {30, 30, 300, 30}, {30, 300, 300, 300},
        {30, 145, 300, 145}, {30, 0xFFFFFFF6u /* -10 stored */, 300, 300},
    };
    for (const auto& c : cases) EXPECT_EQ(limit(c.low, c.value, c.high), c.expected) << c.value;
}

// 1048575 / 1024 is 1023.999, shown as 1023.9; rounding would give 1024.0 kB.
TEST(FormatSize, CutsTheDecimalDigit) {
    const struct {
        std::uint32_t bytes;
        const char* text;
    } cases[] = {
        {0, "0 B"},          {1023, "1023 B"},        {1024, "1.0 kB"},         {1536, "1.5 kB"},
        {1574, "1.5 kB"},    {1048575, "1023.9 kB"},  {1048576, "1.0 MB"},      {5000000, "4.7 MB"},
        {0xFFFFFFFFu, "4095.9 MB"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatSize(c.bytes), c.text) << c.bytes;
}

// 124999 * 8 = 999992 bits stays below the step to Mbps and is cut to 999.9.
TEST(FormatRate, CountsThousandBitsToTheKbps) {
    const struct {
        std::int32_t bytesPerSecond;
        const char* text;
    } cases[] = {
        {0, "0.0 kbps"},
        {125, "1.0 kbps"},
        {130, "1.0 kbps"},
        {1500, "12.0 kbps"},
        {124999, "999.9 kbps"},
        {125000, "1.0 Mbps"},
        {190000, "1.5 Mbps"},
        {1000000, "8.0 Mbps"},
        // From 2 Gbit/s on a 32-bit bit count would wrap negative.
        {268435456, "2147.4 Mbps"},
        {2147483647, "17179.8 Mbps"},
        {-200, "-1.6 kbps"},
    };
    for (const auto& c : cases) EXPECT_EQ(formatRate(c.bytesPerSecond), c.text) << c.bytesPerSecond;
}

TEST(DottedAddress, BytesInNetworkOrder) {
    // Copied as raw bytes, so the test holds on machines of either byte order.
    const unsigned char bytes[4] = {192, 168, 0, 255};
    std::uint32_t networkOrder = 0;
    std::memcpy(&networkOrder, bytes, 4);
    EXPECT_EQ(dottedAddressNetworkOrder(networkOrder), "192.168.0.255");
    EXPECT_EQ(dottedAddressNetworkOrder(0xFFFFFFFFu), "255.255.255.255");
    EXPECT_EQ(dottedAddressNetworkOrder(0), "0.0.0.0");
}

TEST(CommandLineFileArgument, FirstNonOptionArgument) {
    const struct {
        std::vector<const char*> argv;
        std::optional<std::string> file;
    } cases[] = {
        {{"corvane"}, std::nullopt},
        {{"corvane", "/captures/run 1.crv"}, "/captures/run 1.crv"},
        {{"corvane", "--verbose", "-x", "a.crv", "b.crv"}, "a.crv"},
        {{"corvane", "", "-"}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(commandLineFileArgument(static_cast<int>(c.argv.size()), c.argv.data()), c.file) << c.argv.size();
    // An argc of 0 must return before argv is touched, as argv is null here.
    EXPECT_EQ(commandLineFileArgument(0, nullptr), std::nullopt);
}

}  // namespace
}  // namespace corvane

/*
 * Pins the exact texts that describe network adapters, first by giving the formatting helpers
 * fixed inputs, then by querying the machine the test runs on. The list case feeds each listed
 * name back into the property lookup, so the two must agree on the medium.
 */
#include "platform/adapters.h"

#include <gtest/gtest.h>

#include <fstream>

namespace corvane {
namespace {

// The division drops the remainder: 1999999 still gives "1 MBS", while 999999 stays in plain bits.
TEST(AdapterTexts, LinkSpeedSwitchesToMegabitsAtOneMillion) {
    struct Case {
        std::uint64_t bits;
        const char* text;
    } cases[] = {
        {9600, "9600 BPS"},        {999999, "999999 BPS"},   {1000000, "1 MBS"},
        {10000000, "10 MBS"},      {1999999, "1 MBS"},       {10000000000ULL, "10000 MBS"},
    };
    for (const auto& c : cases) EXPECT_EQ(linkSpeedText(c.bits), c.text) << c.bits;
}

TEST(AdapterTexts, KernelAddressBecomesUpperCaseDashedPairs) {
    EXPECT_EQ(addressText("00:1a:2b:3c:4d:5e"), "00-1A-2B-3C-4D-5E");
    EXPECT_EQ(addressText("ff:ff:ff:ff:ff:ff"), "FF-FF-FF-FF-FF-FF");
    // Wrong pair counts, a non-hex digit, dashes as input separators and one-digit pairs each
    // yield no value rather than a partial text.
    for (const char* bad : {"", "00:11:22:33:44", "00:11:22:33:44:55:66", "0g:11:22:33:44:55", "00-11-22-33-44-55",
                            "0:11:22:33:44:55", "00:11:22:33:44:5"})
        EXPECT_FALSE(addressText(bad).has_value()) << bad;
}

TEST(AdapterTexts, MediumNamesByCode) {
    EXPECT_EQ(mediumName(0), "802.3");
    EXPECT_EQ(mediumName(7), "Arcnet (878.2)");
    EXPECT_EQ(mediumName(10), "Irda");
    EXPECT_EQ(mediumName(11), "Unknown");
    EXPECT_EQ(mediumName(-1), "Unknown");
}

TEST(AdapterProperties, LoopbackIsEthernetFramedWithItsMtu) {
    std::ifstream mtuFile("/sys/class/net/lo/mtu");
    long mtu = 0;
    if (!(mtuFile >> mtu)) GTEST_SKIP() << "no /sys/class/net/lo";
    const AdapterProperties p = adapterProperties("lo");
    EXPECT_EQ(p.medium, "802.3");
    EXPECT_EQ(p.address, "00-00-00-00-00-00");
    // The MTU leaves out the 14-byte Ethernet header, so an MTU of 65536 must read "65550 bytes".
    EXPECT_EQ(p.maxFrameSize, std::to_string(mtu + 14) + " bytes");
    EXPECT_EQ(p.linkSpeed, "Unknown");  // the kernel knows no speed for loopback
}

TEST(AdapterProperties, NamesThatAreNotInterfaceNamesGetNothing) {
    // Joined to a sysfs path, "lo/../lo" would still reach loopback; the last name has 16
    // characters, one over the Linux limit.
    for (const char* name : {"", "../lo", "lo/../lo", ".", "..", "no-such-if0", "a name", "sixteen-chars-xx"}) {
        const AdapterProperties p = adapterProperties(name);
        EXPECT_EQ(p.medium, "Unknown") << name;
        EXPECT_EQ(p.address, "Unknown") << name;
        EXPECT_EQ(p.maxFrameSize, "Unknown") << name;
        EXPECT_EQ(p.linkSpeed, "Unknown") << name;
    }
}

TEST(AdapterList, ListsLoopbackAndOnlyEthernetFramedDevices) {
    std::string error;
    const auto adapters = listAdapters(error);
    ASSERT_FALSE(adapters.empty()) << error;
    bool loopback = false;
    for (const auto& a : adapters) {
        EXPECT_FALSE(a.description.empty()) << a.name;
        EXPECT_NE(a.name, "any");
        EXPECT_EQ(adapterProperties(a.name).medium, "802.3") << a.name;
        // Accumulates over the loop, since loopback may stand anywhere in the list.
        loopback |= a.name == "lo";
    }
    EXPECT_TRUE(loopback);
}

}  // namespace
}  // namespace corvane

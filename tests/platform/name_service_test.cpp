/*
 * Checks name lookup in both directions using whatever resolver the machine has. localhost must
 * resolve to the loopback address and back, and a name under the reserved .invalid domain must be
 * refused with no addresses.
 */
#include "platform/name_service.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tools/socket_errors.h"

namespace corvane {
namespace {

constexpr Ipv4 kLoopback = 0x7F000001;

TEST(NameService, LocalhostByNameAndByAddress) {
    EXPECT_EQ(resolveIpv4("localhost"), kLoopback);
    const HostLookupResult byName = lookupHost("localhost");
    ASSERT_EQ(byName.error, 0);
    EXPECT_EQ(byName.answer.officialName, "localhost");
    // Searched for rather than compared, since localhost may list several addresses.
    EXPECT_NE(std::find(byName.answer.addresses.begin(), byName.answer.addresses.end(), kLoopback),
              byName.answer.addresses.end());

    const HostLookupResult byAddress = lookupHost("127.0.0.1");
    ASSERT_EQ(byAddress.error, 0);
    EXPECT_FALSE(byAddress.answer.officialName.empty());
    const auto reverse = reverseName(kLoopback);
    ASSERT_TRUE(reverse);
    EXPECT_EQ(*reverse, byAddress.answer.officialName);
}

TEST(NameService, UnknownNamesAndAddressesWithoutNames) {
    EXPECT_FALSE(resolveIpv4("no-such-host.invalid"));
    const HostLookupResult missing = lookupHost("no-such-host.invalid");
    // Try again means no server gave an answer, which says nothing about the name, so the test
    // skips instead of failing.
    if (missing.error == kSocketTryAgain) GTEST_SKIP() << "no name server reachable to deny the name";
    EXPECT_EQ(missing.error, kSocketHostNotFound);
    EXPECT_EQ(socketErrorText(missing.error), "Host not found.");
    EXPECT_TRUE(missing.answer.addresses.empty());
}

}  // namespace
}  // namespace corvane

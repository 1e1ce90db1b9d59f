#include "remote/login_gate.h"

#include <gtest/gtest.h>

#include <string>

namespace corvane {
namespace {

std::string address(int i) { return "127.1." + std::to_string(i / 256) + "." + std::to_string(i % 256); }

// The server-wide spacing after each failure grows with the failures of the last minute, and
// holds every address alike; a minute without failures brings it back to the first step and lets
// a login be checked as it comes.
TEST(LoginGate, ServerWideSpacingGrowsWithRecentFailures) {
    LoginGate gate;
    EXPECT_EQ(gate.openAt("10.0.0.1", 0, 0), 0);
    // Failure n (each from a new address, as soon as the gate opens) and the spacing after it.
    const std::int64_t spacing[] = {1000, 1000, 2000, 2000, 2000, 2000, 2000, 2000, 4000, 4000, 4000};
    std::int64_t t = 0;
    for (int n = 0; n < 11; ++n) {
        gate.failed(address(n), t);
        EXPECT_EQ(gate.openAt(address(100 + n), t, t), t + spacing[n]) << n;
        t += spacing[n];
    }
    EXPECT_EQ(gate.recentFailures(t), 11u);
    // The spacing has passed, but a login that has only just come waits a little itself, so a
    // guess sent and dropped at once is never checked.
    EXPECT_EQ(gate.openAt(address(300), t, t), t + LoginGate::kSettleMs);
    EXPECT_EQ(gate.openAt(address(300), t - LoginGate::kSettleMs, t), t);
    t += LoginGate::kRecentMs + 1;
    EXPECT_EQ(gate.recentFailures(t), 0u);
    EXPECT_EQ(gate.openAt(address(300), t, t), t - LoginGate::kRecentMs - 1);  // a quiet minute: at once
    gate.failed(address(50), t);
    EXPECT_EQ(gate.openAt(address(51), t, t), t + 1000);
}

// An address's own delay doubles per failure up to the longest and lasts until it has been quiet
// for ten minutes; other addresses do not wait for it.
TEST(LoginGate, AnAddressWaitsForItsOwnFailures) {
    LoginGate gate;
    // 250, 500 and 1000 ms lie within the server-wide spacing of 1000 ms; then its own delay shows.
    const std::int64_t delay[] = {1000, 1000, 1000, 2000, 4000, 8000, 8000};
    std::int64_t t = 0;
    for (int n = 0; n < 7; ++n) {
        t += 2 * LoginGate::kRecentMs;  // the server-wide spacing has long passed
        gate.failed("10.0.0.1", t);
        EXPECT_EQ(gate.peerFailures("10.0.0.1", t), n + 1);
        EXPECT_EQ(gate.openAt("10.0.0.1", t, t + 1000), t + delay[n]) << n;
        EXPECT_EQ(gate.openAt("10.0.0.2", t, t + 1000), t + 1000) << n;  // the spacing only
    }
    t += LoginGate::kForgetPeerMs + 1;
    EXPECT_EQ(gate.peerFailures("10.0.0.1", t), 0);
    gate.failed("10.0.0.1", t);
    EXPECT_EQ(gate.peerFailures("10.0.0.1", t), 1);
}

// Cycling through more addresses than the table holds forgets nobody: the remembered ones keep
// their records, and every later address's failures go to one shared record that all addresses
// without a record of their own wait for.
TEST(LoginGate, RotationCannotFlushTheAddresses) {
    LoginGate gate;
    const int table = static_cast<int>(LoginGate::kRememberedPeers);
    std::int64_t t = 0;
    for (int i = 0; i < table + 1000; ++i) gate.failed(address(i), t += 100);
    EXPECT_EQ(gate.rememberedPeers(), LoginGate::kRememberedPeers);
    EXPECT_EQ(gate.peerFailures(address(0), t), 1);
    EXPECT_EQ(gate.peerFailures(address(table + 5), t), 1000);
    EXPECT_EQ(gate.peerFailures("192.0.2.1", t), 1000);  // never seen
    EXPECT_EQ(gate.openAt("192.0.2.1", t, t), t + LoginGate::kLongestPeerDelayMs);
    // Quiet for ten minutes: all is forgotten, and the table takes new addresses again.
    t += LoginGate::kForgetPeerMs + 1;
    EXPECT_LE(gate.openAt("192.0.2.1", t, t), t);
    gate.failed("192.0.2.1", t);
    EXPECT_EQ(gate.peerFailures("192.0.2.1", t), 1);
    EXPECT_EQ(gate.peerFailures("192.0.2.2", t), 0);
}

}  // namespace
}  // namespace corvane

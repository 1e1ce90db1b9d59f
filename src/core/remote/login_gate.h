#pragma once
// When the capture server may check the next login. Every login, right or wrong, waits until the
// gate is open for it: an attacker who never waits for answers learns nothing sooner than one who
// does, and spreading guesses over many source addresses does not make them faster.
//
// Two conditions hold a login back:
// - the whole server's recent wrong logins, whatever their address: after each one the next check
//   of any login waits a spacing that grows with how many failed in the last minute;
// - its own address's wrong logins: a delay that doubles with each of them. The record of an
//   address is kept until it has been quiet for a while; once the table is full, every address
//   not in it shares one record, so cycling through more addresses than the table holds only
//   makes the shared record slower.
// And while any login has failed in the last minute, a login is checked only once it has waited a
// short while itself, so a guess that is sent and dropped at once is never checked: a guesser must
// stay, and staying guessers are checked in turn, at the pace above.
// A right login changes none of this. All times are the caller's monotonic milliseconds.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

namespace corvane {

class LoginGate {
public:
    // The spacing after a server-wide failure: the first two in a minute, up to eight, and more.
    static constexpr std::int64_t kSpacingFewMs = 1000;
    static constexpr std::int64_t kSpacingSomeMs = 2000;
    static constexpr std::int64_t kSpacingManyMs = 4000;
    static constexpr std::size_t kSomeFailures = 3;
    static constexpr std::size_t kManyFailures = 9;
    static constexpr std::int64_t kRecentMs = 60 * 1000;
    // An address's delay: the first, doubled per failure up to the longest.
    static constexpr std::int64_t kFirstPeerDelayMs = 250;
    static constexpr std::int64_t kLongestPeerDelayMs = 8000;
    // An address's record is forgotten this long after its last failure.
    static constexpr std::int64_t kForgetPeerMs = 10 * 60 * 1000;
    static constexpr std::size_t kRememberedPeers = 4096;

    // How long a login waits at least while logins have failed in the last minute.
    static constexpr std::int64_t kSettleMs = 500;

    // The earliest time at which a login from peer that waits since waitingSince may be checked
    // (at or before now: at once).
    std::int64_t openAt(std::string_view peer, std::int64_t waitingSince, std::int64_t now);
    // A login from peer was checked at now and was wrong.
    void failed(std::string_view peer, std::int64_t now);

    // Failures of the last minute, server-wide.
    std::size_t recentFailures(std::int64_t now);
    // The failures counted for peer (those of the shared record when peer has none of its own).
    int peerFailures(std::string_view peer, std::int64_t now);
    std::size_t rememberedPeers() const { return peers_.size(); }

private:
    struct Record {
        int count = 0;
        std::int64_t last = 0;
    };
    static std::int64_t peerDelay(int count);
    void forgetOld(std::int64_t now);
    // The record that holds peer's failures: its own, the shared one, or null when it has none.
    const Record* recordOf(std::string_view peer) const;

    std::deque<std::int64_t> recent_;  // times of the server-wide failures of the last minute
    std::int64_t spacingEnd_ = 0;
    std::unordered_map<std::string, Record> peers_;
    Record shared_;
    std::int64_t lastSweep_ = 0;
};

}  // namespace corvane

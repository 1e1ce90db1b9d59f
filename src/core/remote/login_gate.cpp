#include "remote/login_gate.h"

#include <algorithm>

namespace corvane {

namespace {
// Times kept of server-wide failures at most; the gate itself lets far fewer happen in a minute.
constexpr std::size_t kRecentKept = 4096;
// An address's count stops growing here; its delay is long before.
constexpr int kCountCap = 1000;
// The table is swept of forgotten records at most this often.
constexpr std::int64_t kSweepEveryMs = 1000;
}  // namespace

std::int64_t LoginGate::peerDelay(int count) {
    std::int64_t ms = kFirstPeerDelayMs;
    for (int i = 1; i < count && ms < kLongestPeerDelayMs; ++i) ms *= 2;
    return std::min(ms, kLongestPeerDelayMs);
}

const LoginGate::Record* LoginGate::recordOf(std::string_view peer) const {
    if (const auto it = peers_.find(std::string(peer)); it != peers_.end()) return &it->second;
    // An address without a record of its own may be one of those that found the table full.
    return shared_.count > 0 ? &shared_ : nullptr;
}

std::int64_t LoginGate::openAt(std::string_view peer, std::int64_t waitingSince, std::int64_t now) {
    std::int64_t open = spacingEnd_;
    if (!recent_.empty() && now - recent_.back() <= kRecentMs) open = std::max(open, waitingSince + kSettleMs);
    const Record* r = recordOf(peer);
    if (r && now - r->last <= kForgetPeerMs) open = std::max(open, r->last + peerDelay(r->count));
    return open;
}

void LoginGate::forgetOld(std::int64_t now) {
    lastSweep_ = now;
    for (auto it = peers_.begin(); it != peers_.end();) {
        if (now - it->second.last > kForgetPeerMs)
            it = peers_.erase(it);
        else
            ++it;
    }
    if (shared_.count > 0 && now - shared_.last > kForgetPeerMs) shared_ = {};
}

void LoginGate::failed(std::string_view peer, std::int64_t now) {
    while (!recent_.empty() && (now - recent_.front() > kRecentMs || recent_.size() >= kRecentKept))
        recent_.pop_front();
    recent_.push_back(now);
    const std::size_t n = recent_.size();
    spacingEnd_ = now + (n < kSomeFailures ? kSpacingFewMs : n < kManyFailures ? kSpacingSomeMs : kSpacingManyMs);

    Record* r = nullptr;
    if (const auto it = peers_.find(std::string(peer)); it != peers_.end()) {
        r = &it->second;
    } else {
        if (peers_.size() >= kRememberedPeers && now - lastSweep_ >= kSweepEveryMs) forgetOld(now);
        // A full table keeps its records: the newcomer's failures go to the shared record, which
        // every address without one of its own then waits for.
        r = peers_.size() < kRememberedPeers ? &peers_[std::string(peer)] : &shared_;
    }
    r->count = (r->count > 0 && now - r->last <= kForgetPeerMs) ? std::min(r->count + 1, kCountCap) : 1;
    r->last = now;
}

std::size_t LoginGate::recentFailures(std::int64_t now) {
    return static_cast<std::size_t>(
        std::count_if(recent_.begin(), recent_.end(), [now](std::int64_t t) { return now - t <= kRecentMs; }));
}

int LoginGate::peerFailures(std::string_view peer, std::int64_t now) {
    const Record* r = recordOf(peer);
    return r && now - r->last <= kForgetPeerMs ? r->count : 0;
}

}  // namespace corvane

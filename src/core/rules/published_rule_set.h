#pragma once
// The rule set in force, swapped whole by a rebuild while matching goes on, with no lock on the
// matching side. A match holds a RuleSetView for as long as it uses the set: it registers in a
// reader count, then loads the current set. A rebuild swaps in its new set and keeps the old one
// aside until it sees no reader registered; a reader that registered later can only have loaded a
// newer set, so the old one can go. Nobody ever waits: a set still possibly in use is freed at a
// later rebuild, by the last reader to leave, or with the whole store.
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "rules/rule_set.h"

namespace corvane {

class PublishedRuleSet {
public:
    PublishedRuleSet();
    ~PublishedRuleSet();
    PublishedRuleSet(const PublishedRuleSet&) = delete;
    PublishedRuleSet& operator=(const PublishedRuleSet&) = delete;

    // Makes set the one in force; a view taken before keeps the set it loaded.
    void publish(RuleSet set);

private:
    friend class RuleSetView;
    void reclaim();  // frees the sets put aside; only while writeMutex_ is held

    std::atomic<const RuleSet*> current_;
    mutable std::atomic<long> readers_{0};
    mutable std::atomic<bool> retiredWaiting_{false};
    mutable std::mutex writeMutex_;
    std::vector<std::unique_ptr<const RuleSet>> retired_;
};

// The set in force at the moment the view was taken, valid for the view's lifetime.
class RuleSetView {
public:
    explicit RuleSetView(const PublishedRuleSet& published);
    ~RuleSetView();
    RuleSetView(const RuleSetView&) = delete;
    RuleSetView& operator=(const RuleSetView&) = delete;

    const RuleSet& operator*() const { return *set_; }
    const RuleSet* operator->() const { return set_; }

private:
    const PublishedRuleSet& published_;
    const RuleSet* set_;
};

}  // namespace corvane

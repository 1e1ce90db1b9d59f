#include "rules/published_rule_set.h"

namespace corvane {

PublishedRuleSet::PublishedRuleSet() : current_(new RuleSet) {}

PublishedRuleSet::~PublishedRuleSet() {
    // No view outlives the store.
    delete current_.load();
}

void PublishedRuleSet::publish(RuleSet set) {
    auto fresh = std::make_unique<const RuleSet>(std::move(set));
    std::lock_guard lock(writeMutex_);
    retired_.emplace_back(current_.exchange(fresh.release(), std::memory_order_seq_cst));
    retiredWaiting_.store(true, std::memory_order_seq_cst);
    reclaim();
}

void PublishedRuleSet::reclaim() {
    // Every set put aside was swapped out before this load: a reader that still holds one
    // registered before the swap and is counted here until it leaves.
    if (readers_.load(std::memory_order_seq_cst) != 0) return;
    retired_.clear();
    retiredWaiting_.store(false, std::memory_order_relaxed);
}

RuleSetView::RuleSetView(const PublishedRuleSet& published) : published_(published) {
    published_.readers_.fetch_add(1, std::memory_order_seq_cst);
    set_ = published_.current_.load(std::memory_order_seq_cst);
}

RuleSetView::~RuleSetView() {
    if (published_.readers_.fetch_sub(1, std::memory_order_seq_cst) == 1 &&
        published_.retiredWaiting_.load(std::memory_order_seq_cst)) {
        // The last reader out frees what a rebuild had to leave, unless a rebuild is running.
        auto& store = const_cast<PublishedRuleSet&>(published_);
        std::unique_lock lock(store.writeMutex_, std::try_to_lock);
        if (lock.owns_lock()) store.reclaim();
    }
}

}  // namespace corvane

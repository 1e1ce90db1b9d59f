#include "capture/address_names.h"

#include <mutex>

namespace corvane {

bool AddressNames::add(std::uint64_t generation, std::string_view address, std::string name) {
    std::unique_lock lock(mutex_);
    if (generation != generation_.load(std::memory_order_relaxed)) return false;
    return names_.emplace(std::string(address), std::move(name)).second;
}

bool AddressNames::cover(std::uint64_t generation, std::size_t rows) {
    std::unique_lock lock(mutex_);
    if (generation != generation_.load(std::memory_order_relaxed)) return false;
    if (rows > covered_.load(std::memory_order_relaxed)) covered_.store(rows, std::memory_order_release);
    return true;
}

std::optional<std::string> AddressNames::find(std::string_view address) const {
    std::shared_lock lock(mutex_);
    const auto it = names_.find(address);
    if (it == names_.end()) return std::nullopt;
    return it->second;
}

std::string_view AddressNames::shownName(std::size_t row, std::string_view address) const {
    // The common case, a list that was never resolved, costs one atomic load.
    if (row >= covered_.load(std::memory_order_acquire) || address.empty()) return {};
    std::shared_lock lock(mutex_);
    const auto it = names_.find(address);
    return it == names_.end() ? std::string_view{} : std::string_view(it->second);
}

std::size_t AddressNames::size() const {
    std::shared_lock lock(mutex_);
    return names_.size();
}

void AddressNames::clear() {
    std::unique_lock lock(mutex_);
    names_.clear();
    covered_.store(0, std::memory_order_release);
    generation_.fetch_add(1, std::memory_order_acq_rel);
}

}  // namespace corvane

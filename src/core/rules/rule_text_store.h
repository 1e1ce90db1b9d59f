#pragma once
// The rule text store: 256 entries of an enabled flag and a rule text.
#include <array>
#include <string>

namespace corvane {

inline constexpr std::size_t kRuleTextEntries = 256;

struct RuleTextEntry {
    bool enabled = false;
    std::string text;
};

struct RuleTextStore {
    std::array<RuleTextEntry, kRuleTextEntries> entries;
};

}  // namespace corvane

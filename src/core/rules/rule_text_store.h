#pragma once
// The rule text store: 256 entries of an enabled flag and a rule text, its file image (the rules
// file), the default rules, and the field-count check a new rule text must pass.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

inline constexpr std::size_t kRuleTextEntries = 256;
inline constexpr std::size_t kRuleTextMax = 255;  // characters of one rule text
inline constexpr std::size_t kSavedRuleTextMax = 254;  // what the rules manager adds and saves
inline constexpr std::size_t kRuleRecordSize = 260;  // 4-byte flag + 256-byte text field
inline constexpr std::size_t kRulesFileSize = kRuleTextEntries * kRuleRecordSize;  // 66560

struct RuleTextEntry {
    bool enabled = false;
    std::string text;  // at most kRuleTextMax characters, no zero byte
};

// The entries in use come first: the first entry with an empty text ends the store.
struct RuleTextStore {
    std::array<RuleTextEntry, kRuleTextEntries> entries;
};

void clearRuleTexts(RuleTextStore& store);
// Clears the store and sets entries 0..7 to the eight default rules, all enabled.
void installDefaultRules(RuleTextStore& store);
// Sets one entry; a text is cut at its first zero byte and to kRuleTextMax characters.
void setRuleText(RuleTextStore& store, std::size_t index, std::string_view text, bool enabled);

// The 66560-byte image: per entry a 32-bit little-endian flag (non-zero = enabled) and a 256-byte
// zero-padded text field.
std::vector<std::uint8_t> encodeRulesImage(const RuleTextStore& store);
// Fills the store from an image of at least kRulesFileSize bytes (bytes after it are ignored);
// false, with the store cleared, when the image is shorter.
bool decodeRulesImage(RuleTextStore& store, std::span<const std::uint8_t> image);

// Reads the rules file: false when it cannot be opened (store unchanged) or is shorter than
// 66560 bytes (store cleared).
bool loadRulesFile(RuleTextStore& store, const std::string& path);
// Writes the whole store, replacing the file (through a file beside it, PATH.new, renamed over
// it); false when it cannot be written, and then the old file is untouched.
bool saveRulesFile(const RuleTextStore& store, const std::string& path);

// Number of fields the parser cuts a text into: one more than the spaces outside "(" ... ")".
std::size_t countRuleFields(std::string_view text);
// The check "Add" makes: 8 fields (a rule) or 3 (a declaration).
bool hasRuleFieldCount(std::string_view text);
inline constexpr std::string_view kRuleFieldCountMessage = "Incorrect number of parameters, please correct rule.";

}  // namespace corvane

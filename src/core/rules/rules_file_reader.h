#pragma once
// Reading a rules file in either of its forms: a file of exactly 66560 bytes is the store's image;
// anything else is text, one rule entry per line, all enabled, where empty lines and lines
// beginning with "#" are skipped (a line may end with "\r\n"). Setting a damaged file aside, so
// that nothing is ever written over it.
#include <string>

#include "rules/rule_text_store.h"

namespace corvane {

enum class RulesFileStatus {
    Loaded,   // the store holds the file's rules
    Missing,  // no file at the path; the store is unchanged
    Damaged,  // the file exists but is neither an image nor rule text; the store is cleared
};

struct RulesFileRead {
    RulesFileStatus status = RulesFileStatus::Missing;
    std::string error;  // why it could not be read, naming the path (and the line of a bad text)
};

RulesFileRead readRulesFile(RuleTextStore& store, const std::string& path);

// Renames a damaged rules file to PATH.bad (PATH.bad.2, .3 ... when that exists already, so an
// earlier one is never replaced). The new path, or "" when it could not be moved.
std::string setRulesFileAside(const std::string& path);

// Same enabled flags and texts in every entry.
bool sameRuleTexts(const RuleTextStore& a, const RuleTextStore& b);

}  // namespace corvane

#pragma once
// Searching the shown texts of packet-list rows for a word, without regard to case: what the
// display filter's plain words and Find both do.
#include <cstddef>
#include <string>
#include <string_view>

namespace corvane {

class PacketList;

// The text in lower case (ASCII letters only; other bytes stay as they are).
std::string lowerCase(std::string_view text);
// True when hay contains the word, comparing letters without regard to case; the word must be in
// lower case. An empty word is contained in every text.
bool containsWord(std::string_view hay, std::string_view lowerWord);
// True when one of the seven texts row shows (host names in place of resolved addresses)
// contains the word.
bool rowContainsWord(const PacketList& list, std::size_t row, std::string_view lowerWord);

}  // namespace corvane

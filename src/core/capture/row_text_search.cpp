#include "capture/row_text_search.h"

#include "capture/packet_list.h"

namespace corvane {

namespace {
constexpr unsigned char lower(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; }
}  // namespace

std::string lowerCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(lower(static_cast<unsigned char>(c)));
    return out;
}

bool containsWord(std::string_view hay, std::string_view lowerWord) {
    const std::size_t n = lowerWord.size();
    if (n == 0) return true;
    if (hay.size() < n) return false;
    const auto first = static_cast<unsigned char>(lowerWord[0]);
    const std::size_t last = hay.size() - n;
    for (std::size_t i = 0; i <= last; ++i) {
        if (lower(static_cast<unsigned char>(hay[i])) != first) continue;
        std::size_t j = 1;
        while (j < n && lower(static_cast<unsigned char>(hay[i + j])) == static_cast<unsigned char>(lowerWord[j])) ++j;
        if (j == n) return true;
    }
    return false;
}

bool rowContainsWord(const PacketList& list, std::size_t row, std::string_view lowerWord) {
    // The joined line is one read; a word never spans two texts, since words hold no tab and no
    // line feed.
    if (lowerWord.find_first_of("\t\n") == std::string_view::npos) {
        if (const std::string_view line = list.line(row); !line.empty()) return containsWord(line, lowerWord);
    }
    for (const std::string_view text : list.texts(row))
        if (containsWord(text, lowerWord)) return true;
    return false;
}

}  // namespace corvane

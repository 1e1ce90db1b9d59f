#pragma once
// The result list of the ping and traceroute tools: rows of a number and three texts with a good
// or failed image. The worker appends rows; the traceroute's reverse lookups fill in a cell
// later, from threads of their own, so the store is locked and each row is addressed together
// with the generation of the list it was added to: once the list has been cleared for a new run,
// a late cell for an old row is dropped.
#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

enum class RowImage : int { Good = 0, Failed = 1 };

struct ResultRow {
    RowImage image = RowImage::Good;
    int number = 0;
    std::array<std::string, 3> texts;  // columns 2, 3 and 4
};

struct RowRef {
    std::uint64_t generation = 0;
    std::size_t index = 0;
};

class ResultList {
public:
    // Empties the list; every RowRef handed out before goes stale.
    void clear();
    RowRef add(ResultRow row);
    // Sets text column 1..3 (the second to fourth cell) of a row; false, changing nothing, when
    // the row's list has been cleared since.
    bool setText(RowRef row, int textColumn, std::string text);

    std::size_t size() const;
    ResultRow row(std::size_t index) const;
    std::vector<ResultRow> rows() const;

private:
    mutable std::mutex mutex_;
    std::vector<ResultRow> rows_;
    std::uint64_t generation_ = 0;
};

// The copy-list text: one line per row; each of the four cells (the number in decimal, then the
// three texts), cut to 127 characters, followed by a tab; each line ended by "\r\n".
std::string copyListText(const std::vector<ResultRow>& rows);

// One row with its four cells joined by tabs, as the command-line tools print it (no line end).
std::string rowCells(const ResultRow& row);

}  // namespace corvane

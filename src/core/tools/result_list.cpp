/*
 * Keeps the rows behind one mutex, so the worker can append while other threads read or fill in
 * cells. Readers get copies, and the text functions work on such copies without locking.
 */
#include "tools/result_list.h"

namespace corvane {

void ResultList::clear() {
    std::lock_guard lock(mutex_);
    rows_.clear();
    // Indexes start at 0 again after a clear, so only the new generation tells an old row 0 from
    // the new one.
    ++generation_;
}

RowRef ResultList::add(ResultRow row) {
    std::lock_guard lock(mutex_);
    rows_.push_back(std::move(row));
    return {generation_, rows_.size() - 1};
}

bool ResultList::setText(RowRef ref, int textColumn, std::string text) {
    std::lock_guard lock(mutex_);
    // Columns 1 to 3 map to texts[0] to texts[2]; column 0, the number, cannot be set.
    if (ref.generation != generation_ || ref.index >= rows_.size() || textColumn < 1 || textColumn > 3) return false;
    rows_[ref.index].texts[static_cast<std::size_t>(textColumn - 1)] = std::move(text);
    return true;
}

std::size_t ResultList::size() const {
    std::lock_guard lock(mutex_);
    return rows_.size();
}

ResultRow ResultList::row(std::size_t index) const {
    std::lock_guard lock(mutex_);
    // An index past the end gives a default row, with number 0 and empty texts.
    return index < rows_.size() ? rows_[index] : ResultRow{};
}

std::vector<ResultRow> ResultList::rows() const {
    std::lock_guard lock(mutex_);
    return rows_;
}

namespace {
constexpr std::size_t kLongestCell = 127;
}

std::string copyListText(const std::vector<ResultRow>& rows) {
    std::string out;
    for (const ResultRow& row : rows) {
        out += std::to_string(row.number).substr(0, kLongestCell);
        out += '\t';
        for (const std::string& t : row.texts) {
            out.append(t, 0, kLongestCell);
            out += '\t';
        }
        out += "\r\n";
    }
    return out;
}

// Unlike copyListText(), this cuts nothing and leaves no tab after the last cell.
std::string rowCells(const ResultRow& row) {
    std::string out = std::to_string(row.number);
    for (const std::string& t : row.texts) {
        out += '\t';
        out += t;
    }
    return out;
}

}  // namespace corvane

#pragma once
// The text print of the packet list: the title, the rule under it and the six printed columns of
// every row, 42 rows to a page.
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "print/print_target.h"

namespace corvane {

using PrintRow = std::array<std::string, kPrintedColumns>;
// Fills out with the printed columns of rows [first, first + count). Fewer rows (a list that
// was cleared meanwhile) leave the rest of the page empty.
using PrintRowFetch = std::function<void(std::size_t first, std::size_t count, std::vector<PrintRow>& out)>;

struct TextPrintJob {
    std::size_t rows = 0;  // taken when the job starts; rows added later are not printed
    PrintRowFetch fetch;
    PrintControl control;
};

PrintResult runTextPrint(TextPrintTarget& target, const TextPrintJob& job);

}  // namespace corvane

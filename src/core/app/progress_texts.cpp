#include "app/progress_texts.h"

namespace corvane {

int progressPercent(std::int64_t done, std::int64_t total) {
    if (total <= 0 || done <= 0) return 0;
    if (done >= total) return 100;
    // done < total, so both parts stay far from the 64-bit limits.
    const std::int64_t whole = done / total * 100;
    const std::int64_t rest = done % total;
    const std::int64_t part = rest > INT64_MAX / 100 ? rest / (total / 100) : rest * 100 / total;
    return static_cast<int>(whole + part);
}

std::string bytesSavedText(std::int64_t done) { return std::to_string(done) + " bytes saved"; }

}  // namespace corvane

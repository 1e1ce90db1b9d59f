#include "app/progress_texts.h"

namespace corvane {

int progressPercent(std::int64_t done, std::int64_t total) {
    if (total <= 0 || done <= 0) return 0;
    if (done >= total) return 100;
    return static_cast<int>(static_cast<unsigned __int128>(done) * 100 / static_cast<unsigned __int128>(total));
}

std::string bytesSavedText(std::int64_t done) { return std::to_string(done) + " bytes saved"; }

}  // namespace corvane

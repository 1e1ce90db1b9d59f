#pragma once
// The figures and texts of the progress windows of long jobs.
#include <cstdint>
#include <string>

namespace corvane {

// done as a whole percentage of total, 0..100, exact for any sizes (no overflow); 0 for a total
// of 0 or less.
int progressPercent(std::int64_t done, std::int64_t total);
// "%d bytes saved"
std::string bytesSavedText(std::int64_t done);

}  // namespace corvane

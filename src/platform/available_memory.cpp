/*
 * Scans /proc/meminfo for one line and converts its figure from KiB to bytes, giving nothing when
 * any step fails.
 */
#include "platform/available_memory.h"

#include <cstdio>
#include <cstring>
#include <limits>

namespace corvane {

std::optional<std::int64_t> availableMemoryBytes() {
    std::FILE* file = std::fopen("/proc/meminfo", "re");
    if (!file) return std::nullopt;
    std::optional<std::int64_t> bytes;
    char line[256];
    // The line is "MemAvailable:   12345678 kB"; a few dozen lines at most are read.
    for (int i = 0; i < 64 && std::fgets(line, sizeof line, file); ++i) {
        if (std::strncmp(line, "MemAvailable:", 13) != 0) continue;
        long long kib = 0;
        // The upper bound keeps the multiplication by 1024 from overflowing; a figure beyond it
        // leaves the result empty.
        if (std::sscanf(line + 13, "%lld", &kib) == 1 && kib >= 0 &&
            kib <= std::numeric_limits<std::int64_t>::max() / 1024)
            bytes = static_cast<std::int64_t>(kib) * 1024;
        break;
    }
    std::fclose(file);
    return bytes;
}

}  // namespace corvane

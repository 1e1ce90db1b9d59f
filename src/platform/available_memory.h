#pragma once
// How much memory the system can still give this process, as the kernel estimates it.
#include <cstdint>
#include <optional>

namespace corvane {

// The kernel's estimate of the memory available for new allocations without swapping (the
// MemAvailable line of /proc/meminfo), in bytes; nothing when it cannot be read.
std::optional<std::int64_t> availableMemoryBytes();

}  // namespace corvane

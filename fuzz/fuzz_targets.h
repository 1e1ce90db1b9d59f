#pragma once
// The bodies of the fuzz targets, shared by the libFuzzer programs and by the unit tests that
// replay the kept regression inputs under fuzz/corpus/<target>/.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace corvane::fuzz {

using Target = void (*)(std::span<const std::uint8_t> data);

struct TargetEntry {
    std::string_view name;
    Target run;
};

// Targets over the core alone.
std::span<const TargetEntry> coreTargets();
// Targets that need the platform layer (pcap import).
std::span<const TargetEntry> platformTargets();

}  // namespace corvane::fuzz

// Replays the kept fuzz inputs (fuzz/corpus/<target>/*) through the fuzz targets' bodies, so every
// input that once found a fault stays a regression case.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz_targets.h"

namespace {

std::size_t replayCorpus(const corvane::fuzz::TargetEntry& target) {
    const std::filesystem::path dir = std::filesystem::path(CORVANE_SOURCE_DIR) / "fuzz" / "corpus" / target.name;
    std::size_t count = 0;
    if (!std::filesystem::is_directory(dir)) return 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().string());
        target.run(bytes);
        ++count;
    }
    return count;
}

TEST(FuzzCorpus, CoreTargetsSurviveTheirKeptInputs) {
    for (const auto& target : corvane::fuzz::coreTargets()) {
        SCOPED_TRACE(std::string(target.name));
        replayCorpus(target);
        // Edge inputs every target must take: nothing, and one byte.
        target.run({});
        const std::uint8_t one[1] = {0xFF};
        target.run(std::span<const std::uint8_t>(one, 1));
    }
}

}  // namespace

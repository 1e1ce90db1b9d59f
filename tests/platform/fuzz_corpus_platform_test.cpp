// Replays the kept fuzz inputs of the platform targets (fuzz/corpus/<target>/*).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz_targets.h"

TEST(FuzzCorpus, PlatformTargetsSurviveTheirKeptInputs) {
    for (const auto& target : corvane::fuzz::platformTargets()) {
        const auto dir = std::filesystem::path(CORVANE_SOURCE_DIR) / "fuzz" / "corpus" / target.name;
        target.run({});
        if (!std::filesystem::is_directory(dir)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            SCOPED_TRACE(entry.path().string());
            target.run(bytes);
        }
    }
}

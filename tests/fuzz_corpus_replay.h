#pragma once
// Replays a fuzz target's kept inputs (fuzz/corpus/<target>/*) through its body, for the corpus
// tests of the core and of the platform layer.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_targets.h"

namespace corvane::fuzz::testing {

inline std::filesystem::path corpusRoot() { return std::filesystem::path(CORVANE_SOURCE_DIR) / "fuzz" / "corpus"; }

// Runs every file of the target's corpus folder through the target, each read whole; the number
// of inputs run, or nothing when the folder is missing.
inline std::optional<std::size_t> replayCorpus(const TargetEntry& target) {
    const std::filesystem::path dir = corpusRoot() / target.name;
    if (!std::filesystem::is_directory(dir)) return std::nullopt;
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        SCOPED_TRACE(entry.path().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.size(), entry.file_size()) << "read whole";
        target.run(bytes);
        ++count;
    }
    return count;
}

// The corpus folders there are, by name.
inline std::vector<std::string> corpusFolders() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(corpusRoot()))
        if (entry.is_directory()) names.push_back(entry.path().filename().string());
    return names;
}

}  // namespace corvane::fuzz::testing

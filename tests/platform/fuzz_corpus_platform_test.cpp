// Replays the kept fuzz inputs of the platform targets (fuzz/corpus/<target>/*), and checks that
// every corpus folder belongs to a target, so none is left unreplayed under an old name.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../fuzz_corpus_replay.h"

namespace {

using corvane::fuzz::testing::corpusFolders;
using corvane::fuzz::testing::replayCorpus;

TEST(FuzzCorpus, PlatformTargetsSurviveTheirKeptInputs) {
    const auto targets = corvane::fuzz::platformTargets();
    ASSERT_EQ(targets.size(), 1u);
    ASSERT_EQ(targets[0].name, "pcap_import");
    targets[0].run({});
    const auto replayed = replayCorpus(targets[0]);
    ASSERT_TRUE(replayed.has_value()) << "no corpus folder for pcap_import";
    EXPECT_GE(*replayed, 2u);  // its two seeds, and whatever fuzz/run has kept since
}

TEST(FuzzCorpus, EveryCorpusFolderBelongsToATarget) {
    std::vector<std::string> names;
    for (const auto& t : corvane::fuzz::coreTargets()) names.emplace_back(t.name);
    for (const auto& t : corvane::fuzz::platformTargets()) names.emplace_back(t.name);
    for (const std::string& folder : corpusFolders())
        EXPECT_NE(std::find(names.begin(), names.end(), folder), names.end()) << "fuzz/corpus/" << folder;
}

}  // namespace

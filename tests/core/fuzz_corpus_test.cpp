// Replays the kept fuzz inputs (fuzz/corpus/<target>/*) through the fuzz targets' bodies, so every
// input that once found a fault stays a regression case.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "../fuzz_corpus_replay.h"

namespace {

using corvane::fuzz::testing::replayCorpus;

// The seeds each core target's corpus was started with. Findings that fuzz/run adds beside them
// only raise the count.
const std::map<std::string, std::size_t> kSeeds = {
    {"classifier", 9},     {"packet_page", 9}, {"xml_record", 9},    {"hex_dump", 9},
    {"rule_parser", 1},    {"rules_file", 1},  {"session_import", 2}, {"ports_file", 1},
    {"settings", 2},       {"remote_server", 3}, {"remote_client", 4},  {"display_filter", 4},
    {"pcap_reader", 2},
};

TEST(FuzzCorpus, CoreTargetsSurviveTheirKeptInputs) {
    std::size_t targets = 0;
    for (const auto& target : corvane::fuzz::coreTargets()) {
        const std::string name(target.name);
        SCOPED_TRACE(name);
        ++targets;
        const auto seeds = kSeeds.find(name);
        ASSERT_NE(seeds, kSeeds.end()) << "a core target without a kept corpus";
        const auto replayed = replayCorpus(target);
        ASSERT_TRUE(replayed.has_value()) << "no corpus folder for the target";
        EXPECT_GE(*replayed, seeds->second);
        // Edge inputs every target must take: nothing, and one byte.
        target.run({});
        const std::uint8_t one[1] = {0xFF};
        target.run(std::span<const std::uint8_t>(one, 1));
    }
    EXPECT_EQ(targets, kSeeds.size()) << "a kept corpus whose target is gone";
}

}  // namespace

// The rule text store: default rules, the 66560-byte image and file, the field-count check.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "rules/rule_text_store.h"
#include "util/byte_reader.h"

namespace corvane {
namespace {

std::filesystem::path tempPath(const char* name) {
    // Unique per run: several builds may run these tests at the same time.
    static const std::string run = std::to_string(std::random_device{}());
    return std::filesystem::temp_directory_path() / ("rules_store_" + run + "_" + name);
}

TEST(RuleTextStore, DefaultRules) {
    RuleTextStore store;
    setRuleText(store, 100, "leftover", true);
    installDefaultRules(store);
    EXPECT_EQ(store.entries[0].text, "alert arp any any -> any any ()");
    EXPECT_EQ(store.entries[7].text, "counter icmp any any -> any any (counter_id:4; msg:\"icmp traffic\";)");
    for (std::size_t i = 0; i < 8; ++i) EXPECT_TRUE(store.entries[i].enabled);
    EXPECT_TRUE(store.entries[8].text.empty());
    EXPECT_TRUE(store.entries[100].text.empty());
    EXPECT_FALSE(store.entries[100].enabled);
}

TEST(RuleTextStore, ImageLayoutAndRoundTrip) {
    RuleTextStore store;
    installDefaultRules(store);
    store.entries[3].enabled = false;
    setRuleText(store, 255, std::string(300, 'x'), true);  // cut to 255 characters
    const auto image = encodeRulesImage(store);
    ASSERT_EQ(image.size(), 66560u);
    ByteReader r(image);
    EXPECT_EQ(r.le32(0), 1u);
    EXPECT_EQ(r.le32(3 * 260), 0u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&image[4])), "alert arp any any -> any any ()");
    EXPECT_EQ(image[255 * 260 + 4 + 255], 0);  // the terminator of a full text
    EXPECT_EQ(image[8 * 260 + 4], 0);

    RuleTextStore back;
    ASSERT_TRUE(decodeRulesImage(back, image));
    for (std::size_t i = 0; i < kRuleTextEntries; ++i) {
        EXPECT_EQ(back.entries[i].text, store.entries[i].text) << i;
        EXPECT_EQ(back.entries[i].enabled, store.entries[i].enabled) << i;
    }
    EXPECT_EQ(back.entries[255].text.size(), 255u);
}

TEST(RuleTextStore, ImageEdgeCases) {
    std::vector<std::uint8_t> image(66560 + 10, 0);
    image[0] = 7;  // any non-zero flag counts as enabled
    image[4] = 'a';
    std::fill(image.begin() + 260 + 4, image.begin() + 520, 'b');  // no terminator in the field
    image[520] = 1;
    RuleTextStore store;
    ASSERT_TRUE(decodeRulesImage(store, image));  // bytes after 66560 are ignored
    EXPECT_TRUE(store.entries[0].enabled);
    EXPECT_EQ(store.entries[0].text, "a");
    EXPECT_EQ(store.entries[1].text, std::string(255, 'b'));
    EXPECT_TRUE(store.entries[2].enabled);

    image.resize(66559);
    EXPECT_FALSE(decodeRulesImage(store, image));
    EXPECT_TRUE(store.entries[0].text.empty());
}

TEST(RuleTextStore, FileRoundTripAndFailures) {
    const auto path = tempPath("rules");
    RuleTextStore store;
    installDefaultRules(store);
    setRuleText(store, 8, "var NET 10.0.0.0/8;", false);
    ASSERT_TRUE(saveRulesFile(store, path.string()));
    EXPECT_EQ(std::filesystem::file_size(path), 66560u);
    RuleTextStore loaded;
    ASSERT_TRUE(loadRulesFile(loaded, path.string()));
    EXPECT_EQ(loaded.entries[8].text, "var NET 10.0.0.0/8;");
    EXPECT_FALSE(loaded.entries[8].enabled);
    EXPECT_EQ(loaded.entries[6].text, store.entries[6].text);

    // A short file clears the store; a missing one leaves it as it was.
    std::filesystem::resize_file(path, 1000);
    EXPECT_FALSE(loadRulesFile(loaded, path.string()));
    EXPECT_TRUE(loaded.entries[0].text.empty());
    std::filesystem::remove(path);
    installDefaultRules(loaded);
    EXPECT_FALSE(loadRulesFile(loaded, path.string()));
    EXPECT_EQ(loaded.entries[0].text, "alert arp any any -> any any ()");
    EXPECT_FALSE(saveRulesFile(store, (path / "no" / "such").string()));

    // A save that cannot finish leaves the old file as it was.
    ASSERT_TRUE(saveRulesFile(store, path.string()));
    std::filesystem::create_directory(path.string() + ".new");  // the write cannot even start
    RuleTextStore other;
    EXPECT_FALSE(saveRulesFile(other, path.string()));
    ASSERT_TRUE(loadRulesFile(loaded, path.string()));
    EXPECT_EQ(loaded.entries[8].text, "var NET 10.0.0.0/8;");
    std::filesystem::remove(path.string() + ".new");
    std::filesystem::remove(path);
}

TEST(RuleTextStore, FieldCountCheck) {
    struct Case {
        const char* text;
        bool accepted;
    } cases[] = {
        {"alert tcp any any -> any any ()", true},
        {"alert tcp any any -> any any (msg:\"two words\"; ttl:1;)", true},
        {"alert tcp any any -> any any", false},  // seven fields
        {"var NET 10.0.0.0/8;", true},
        {"var NET", false},
        {"", false},
        {"alert tcp any any -> any any () x", false},
        {"a  b", true},  // two spaces make an empty field
    };
    for (const Case& c : cases) EXPECT_EQ(hasRuleFieldCount(c.text), c.accepted) << c.text;
}

}  // namespace
}  // namespace corvane

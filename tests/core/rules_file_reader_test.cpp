// Rules files in both forms, damaged ones, and what the desktop program does with them at start
// and at exit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/lifecycle.h"
#include "app_state.h"
#include "files_test_support.h"
#include "rules/counter_table.h"
#include "rules/rule_text_store.h"
#include "rules/rules_file_reader.h"
#include "settings/settings_store.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// The temporary stream truncates any existing file and closes at the end of the statement, so the
// bytes are on disk before the next call reads them.
void writeFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each case starts from a store with the default rules, writes its bytes, reads them, and counts
// the entries left with a text. A damaged file must leave none of them, not even the good rules
// ahead of the damage.
TEST(RulesFileReader, TextAndImageFormsAndEveryKindOfDamage) {
    testing_files::ScratchDir dir;
    const std::string path = dir.file("corvane.rules");
    const std::string rule = "alert tcp any any -> any 80 (msg:\"web\";)";
    std::string many;
    for (int i = 0; i < 257; ++i) many += rule + "\n";
    RuleTextStore image;
    // Entry 0 is disabled and entry 1 enabled, so a reader that dropped the flags of an image
    // would show up in the comparison further down.
    setRuleText(image, 0, rule, false);
    setRuleText(image, 1, "counter udp any any -> any any (counter_id:2;)", true);
    const std::vector<std::uint8_t> imageBytes = encodeRulesImage(image);

    struct Case {
        const char* name;
        std::string bytes;
        RulesFileStatus status;
        std::size_t rules;       // entries with a text
        const char* errorPart;   // in the error text
    };
    // The zero-byte case gives its length, 33, because a string built from the bare literal would
    // end at the zero. An image one byte short is 66559 bytes; it no longer counts as an image, is
    // read as text, and fails on its first zero byte. The last case is one byte longer than
    // sixteen images.
    const Case cases[] = {
        {"text with comments, blank lines and CR LF", "# mine\r\n\r\n" + rule + "\r\n#x\n" + rule + "\n", RulesFileStatus::Loaded, 2, ""},
        {"text without a last line end", rule, RulesFileStatus::Loaded, 1, ""},
        {"an empty file: no rules", "", RulesFileStatus::Loaded, 0, ""},
        {"the image", std::string(imageBytes.begin(), imageBytes.end()), RulesFileStatus::Loaded, 2, ""},
        {"a zero byte in a line", std::string("alert tcp\0 any any -> any any ()\n", 33) + rule, RulesFileStatus::Damaged, 0,
         "line 1: a rule text cannot hold a zero byte"},
        {"a line of 256 characters", rule + "\n" + std::string(256, 'x') + "\n", RulesFileStatus::Damaged, 0,
         "line 2: a rule text holds at most 255 characters"},
        {"257 rules", many, RulesFileStatus::Damaged, 0, "line 257: the store holds at most 256 rules"},
        {"one byte short of the image", std::string(imageBytes.begin(), imageBytes.end() - 1), RulesFileStatus::Damaged, 0,
         "a rule text cannot hold a zero byte"},
        {"far too large", std::string(16 * kRulesFileSize + 1, 'a'), RulesFileStatus::Damaged, 0, "is too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path, c.bytes);
        RuleTextStore store;
        // The eight default rules make a read that changes nothing visible: the empty file must
        // bring the count from 8 down to 0.
        installDefaultRules(store);
        const RulesFileRead read = readRulesFile(store, path);
        EXPECT_EQ(read.status, c.status);
        // An empty errorPart is found in any string, so for the loaded cases this line checks
        // nothing about the error text.
        EXPECT_NE(read.error.find(c.errorPart), std::string::npos) << read.error;
        std::size_t texts = 0;
        for (const auto& e : store.entries) texts += !e.text.empty();
        EXPECT_EQ(texts, c.rules);
    }
    // The image keeps its enabled flags; text rules are all enabled.
    RuleTextStore store;
    writeFile(path, std::string(imageBytes.begin(), imageBytes.end()));
    readRulesFile(store, path);
    EXPECT_TRUE(sameRuleTexts(store, image));
    writeFile(path, "# only\n" + rule + "\n");
    readRulesFile(store, path);
    EXPECT_TRUE(store.entries[0].enabled);
    EXPECT_EQ(store.entries[0].text, rule);

    // Missing: the store is left alone. A directory in its place is no rules file.
    fs::remove(path);
    // Fills the store again, so that the check of entry 0 can tell "left alone" from "cleared".
    installDefaultRules(store);
    EXPECT_EQ(readRulesFile(store, path).status, RulesFileStatus::Missing);
    EXPECT_EQ(store.entries[0].text, "alert arp any any -> any any ()");
    fs::create_directory(path);
    EXPECT_EQ(readRulesFile(store, path).status, RulesFileStatus::Damaged);
}

TEST(RulesFileReader, StartReadsATextFileAndExitLeavesItAsItWas) {
    testing_files::ScratchDir dir;
    const DataFilePaths paths = dataFilePaths(dir.path.string());
    const std::string text = "# my counters\ncounter tcp any any -> any any (counter_id:9; msg:\"web\";)\n";
    writeFile(paths.rules, text);
    SettingsStore settings;
    AppState state;
    const StartOutcome start = prepareStateAtStart(state, settings, paths, ".");
    EXPECT_TRUE(start.rulesError.empty());
    // The rule's counter_id, 9, picks the counter that carries its msg, so the start has turned
    // the rule texts into counters as well as loading them.
    EXPECT_EQ(counterCellText(state.counters, 9, 1), "web");
    EXPECT_TRUE(state.ruleTexts.entries[1].text.empty());  // not the default rules

    // Unchanged rules: the text file, comment and all, stays.
    EXPECT_FALSE(saveStateAtExit(state, settings, {"lo", ""}, paths).rulesWritten);
    EXPECT_EQ(fileBytes(paths.rules), text);

    // Changed rules are written (as the image).
    AppState changed;
    // The text file is still in place, so this second state starts with one rule, and the edit to
    // entry 1 is the only difference that the exit can find.
    prepareStateAtStart(changed, settings, paths, ".");
    setRuleText(changed.ruleTexts, 1, "alert udp any any -> any any ()", true);
    EXPECT_TRUE(saveStateAtExit(changed, settings, {"lo", ""}, paths).rulesWritten);
    // The full image size, although only two entries hold a text: unused entries take their room
    // too.
    EXPECT_EQ(fs::file_size(paths.rules), kRulesFileSize);
    RuleTextStore back;
    ASSERT_EQ(readRulesFile(back, paths.rules).status, RulesFileStatus::Loaded);
    EXPECT_EQ(back.entries[1].text, "alert udp any any -> any any ()");
}

TEST(RulesFileReader, ADamagedFileIsSetAsideNeverOverwritten) {
    testing_files::ScratchDir dir;
    const DataFilePaths paths = dataFilePaths(dir.path.string());
    const std::string damaged = "alert tcp any any -> any any ()\n" + std::string(300, 'x') + "\n";
    SettingsStore settings;
    // The order of the names matters. The first pass takes corvane.rules.bad and leaves it there,
    // so the second pass finds that name in use and has to move on to corvane.rules.bad.2.
    for (const char* aside : {"corvane.rules.bad", "corvane.rules.bad.2"}) {
        SCOPED_TRACE(aside);
        writeFile(paths.rules, damaged);
        AppState state;
        const StartOutcome start = prepareStateAtStart(state, settings, paths, ".");
        EXPECT_NE(start.rulesError.find("line 2"), std::string::npos) << start.rulesError;
        EXPECT_EQ(start.rulesSetAside, dir.file(aside));
        EXPECT_EQ(fileBytes(dir.file(aside)), damaged);  // an earlier one is never replaced
        EXPECT_FALSE(fs::exists(paths.rules));
        EXPECT_EQ(state.ruleTexts.entries[0].text, "alert arp any any -> any any ()");  // the defaults
        // The next start finds the default rules and says nothing.
        saveStateAtExit(state, settings, {"lo", ""}, paths);
        AppState next;
        EXPECT_TRUE(prepareStateAtStart(next, settings, paths, ".").rulesError.empty());
        // Leaves no rules file behind, so the start after the loop finds none and the damaged file
        // appears only afterwards.
        fs::remove(paths.rules);
    }
    // A damaged file that appears while the program runs is not written over at exit either.
    AppState state;
    prepareStateAtStart(state, settings, paths, ".");
    writeFile(paths.rules, damaged);
    // The exit has to look at the file as it is now, since this state saw no damage when it
    // started.
    EXPECT_FALSE(saveStateAtExit(state, settings, {"lo", ""}, paths).rulesWritten);
    EXPECT_EQ(fileBytes(paths.rules), damaged);
}

}  // namespace
}  // namespace corvane

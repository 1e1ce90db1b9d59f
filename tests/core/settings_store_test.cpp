/*
 * Tests the settings store at two levels: the in-memory store with its text form, and the file on
 * disk. Most tests follow one path: typed writes go into the store, settingsText turns it into
 * lines, parseSettings reads them back, and typed reads return the value or a default. The file
 * tests run the same path through loading and saving, where saveSettings writes the store as it
 * stands and saveChangedSettings merges the recorded changes over the file's present content. The
 * window rectangle tests build on the same block values, and use captions as keys.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "settings/settings_keys.h"
#include "settings/settings_store.h"
#include "settings/window_rect.h"

namespace corvane {
namespace {

namespace fs = std::filesystem;

// Gives each test a directory of its own, named after the test, so that tests of this fixture do
// not meet in one file.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("settings-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removes what an aborted run may have left, since its TearDown never ran and one test
        // counts the files in here.
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "Corvane.ini").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    // Binary mode keeps line ends exactly as given, which matters because the tests tell CR LF
    // from LF.
    void writeFile(const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string fileText() {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir;
    std::string path;
};

// Defaults come from the key descriptions at read time and are not put into the store. That is why
// the first save writes one line, the value that was set, and none of the defaults read before it.
TEST_F(SettingsFile, MissingFileGivesEveryDefaultAndFirstSaveCreatesIt) {
    const SettingsStore store = loadSettings(path);
    EXPECT_TRUE(store.sections.empty());
    EXPECT_EQ(readText(store, kKeyRemoteIp), "0.0.0.0");
    EXPECT_EQ(readText(store, kKeyServerTimeout), "60");
    EXPECT_EQ(readInt(store, kKeyAlertColumns[5]), 145);
    EXPECT_EQ(readInt(store, kKeyGeneratorSplitterPos), 300);
    EXPECT_FALSE(readBlock(store, kKeyEnableFilter));
    EXPECT_FALSE(readWindowRect(store, "Corvane 2.0"));

    SettingsStore written = store;
    ASSERT_TRUE(writeInt(written, kKeyArpColumns[0], 61));
    ASSERT_TRUE(saveSettings(written, path));
    EXPECT_EQ(fileText(), "[Packet Capture]\r\nArpColumn0=61\r\n");
    // Only the file is left in the directory: the temporary file was renamed over it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1);
}

TEST_F(SettingsFile, WhatIsNoRegularFileOrTooLargeKeepsTheDefaults) {
    // Begins with a valid key whose value, 61, would show if the start of an oversized file were
    // used. The x's alone fill the bound, so the text ahead of them takes it over.
    const std::string big = "[Packet Capture]\r\nArpColumn0=61\r\n;" + std::string(kSettingsFileMax, 'x') + "\r\n";
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", path); }},
        {"a directory", [&] { fs::create_directory(path); }},
        {"larger than the bound", [&] { writeFile(big); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // For the symbolic link of the first case this removes the link itself and not the device
        // it leads to.
        fs::remove_all(path);
        c.make();
        const SettingsStore store = loadSettings(path);
        EXPECT_TRUE(store.sections.empty());
        // Asks an empty store for the default in place of a literal, so the test stays right if
        // the default changes.
        EXPECT_EQ(readInt(store, kKeyArpColumns[0]), readInt(SettingsStore{}, kKeyArpColumns[0]));
    }
    // Saving never puts a file in place of a device or a pipe the name leads to.
    fs::remove_all(path);
    const std::string pipe = (dir / "pipe").string();
    // Nothing reads from this pipe, so a save that simply opened it for writing would hang here.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    fs::create_symlink(pipe, path);
    SettingsStore store;
    ASSERT_TRUE(writeInt(store, kKeyArpColumns[0], 61));
    EXPECT_FALSE(saveSettings(store, path));
    EXPECT_TRUE(fs::is_fifo(pipe));
    // A file just under the bound is read.
    fs::remove_all(path);
    // kSettingsFileMax - 2 characters and the CR LF make exactly kSettingsFileMax bytes, so a file
    // of the bound's own size is still accepted.
    writeFile(big.substr(0, kSettingsFileMax - 2) + "\r\n");
    EXPECT_EQ(readInt(loadSettings(path), kKeyArpColumns[0]), 61);
}

// The program's store is merged over the file as it stands: what another program wrote meanwhile
// stays, what this program changed (written or removed) wins, and nothing else is touched.
TEST_F(SettingsFile, ChangedKeysAreMergedOverTheFileAsItIsNow) {
    writeFile("[Packet Capture]\r\nAdapter=eth0\r\nArpColumn0=61\r\nArpColumn1=62\r\n[Ping]\r\nItem1=a.example\r\n"
              "[Whois]\r\nItem1=w.example\r\n");
    SettingsStore store = loadSettings(path);
    ASSERT_TRUE(writeText(store, kKeyAdapter, "eth1"));         // changed here
    // A write of the present value records no change. The other program's 70 therefore survives
    // the merge; had this counted as a change, 61 would overwrite it.
    ASSERT_TRUE(writeInt(store, kKeyArpColumns[0], 61));        // its present value again: no change
    ASSERT_TRUE(removeKey(store, "Packet Capture", "ArpColumn1"));
    // The order of these two calls matters. The removal is remembered when the section is written
    // again, so after the merge Whois holds Item2 alone, although the file still has Item1.
    ASSERT_TRUE(removeSection(store, "Whois"));
    ASSERT_TRUE(writeText(store, "Whois", "Item2", "again"));  // the section comes back with one key
    ASSERT_TRUE(writeText(store, "New Section", "Key", "v"));

    // Another program rewrites the file meanwhile: a key of its own, a changed one, and one this
    // program changed too.
    writeFile("[Packet Capture]\r\nAdapter=eth9\r\nArpColumn0=70\r\nArpColumn1=62\r\nServer Password=secret\r\n"
              "[Ping]\r\nItem1=b.example\r\n[Whois]\r\nItem1=w.example\r\n");
    // Key by key: Adapter was changed on both sides and eth1 from this program wins; ArpColumn1
    // was removed here and goes; Server Password and the new Ping item are known only to the file
    // and stay; the new section is added at the end.
    ASSERT_TRUE(saveChangedSettings(store, path));
    EXPECT_EQ(fileText(),
              "[Packet Capture]\r\nAdapter=eth1\r\nArpColumn0=70\r\nServer Password=secret\r\n"
              "[Ping]\r\nItem1=b.example\r\n[Whois]\r\nItem2=again\r\n[New Section]\r\nKey=v\r\n");
    // The store now is the merged file, with nothing left to write.
    EXPECT_EQ(readText(store, "Packet Capture", "Server Password", "", 255), "secret");
    EXPECT_EQ(readInt(store, kKeyArpColumns[0]), 70);
    EXPECT_TRUE(store.changes.empty());

    // A later merge writes only what changed since: the other program's newer value stays.
    writeFile("[Packet Capture]\r\nAdapter=eth1\r\nServer Password=newer\r\n");
    ASSERT_TRUE(writeText(store, "Ping", "Item1", "c.example"));
    ASSERT_TRUE(saveChangedSettings(store, path));
    // The store still held ArpColumn0, Whois and New Section from the last merge, but the file has
    // since lost them. They do not come back, because just the one recorded change is written.
    EXPECT_EQ(fileText(), "[Packet Capture]\r\nAdapter=eth1\r\nServer Password=newer\r\n[Ping]\r\nItem1=c.example\r\n");

    // With no file yet the changes make it; a file that cannot be written keeps the changes.
    fs::remove(path);
    ASSERT_TRUE(writeText(store, kKeyAdapter, "eth2"));
    ASSERT_TRUE(saveChangedSettings(store, path));
    EXPECT_EQ(fileText(), "[Packet Capture]\r\nAdapter=eth2\r\n");
    ASSERT_TRUE(writeText(store, kKeyAdapter, "eth3"));
    EXPECT_FALSE(saveChangedSettings(store, (dir / "missing" / "Corvane.ini").string()));
    // After a failed save the change must stay recorded, or a later save would leave it out. The
    // value itself also stays readable in the store.
    EXPECT_EQ(store.changes.size(), 1u);
    EXPECT_EQ(readText(store, kKeyAdapter), "eth3");
}

TEST_F(SettingsFile, UnknownSectionsKeysAndCommentsSurviveARoundTrip) {
    // The last two lines end in a bare LF and the rest in CR LF. Spaces around the equals sign and
    // after the value are there to show that a save keeps untouched lines as they were.
    const std::string original =
        "; kept by hand\r\n"
        "[Other Tool]\r\n"
        "colour = blue \r\n"
        "\r\n"
        "[packet capture]\r\n"
        "Adapter=eth0\r\n"
        "Private=1\r\n"
        "# a note\r\n"
        "[Ping]\n"
        "Item1=host.example\n";
    writeFile(original);
    SettingsStore store = loadSettings(path);
    EXPECT_EQ(readText(store, kKeyAdapter), "eth0");
    // Names match in any letter case, and the spaces around the value are dropped on reading,
    // although the line keeps them.
    EXPECT_EQ(readText(store, "other tool", "COLOUR", "", 255), "blue");

    // Unchanged, the file comes back line for line (line ends made CR LF).
    ASSERT_TRUE(saveSettings(store, path));
    // Everything ahead of [Ping] already had CR LF, so only the last two lines differ from the
    // original.
    EXPECT_EQ(fileText(), original.substr(0, original.find("[Ping]")) + "[Ping]\r\nItem1=host.example\r\n");

    // A changed key keeps its place and spelling; a new one goes after the section's last key.
    ASSERT_TRUE(writeText(store, "Packet Capture", "ADAPTER", "wlan0"));
    // The section's last key is Private, so the new line goes between it and the note, not at the
    // end of the section.
    ASSERT_TRUE(writeText(store, kKeyAdapterDesc, "Wireless"));
    ASSERT_TRUE(writeInt(store, kKeyWhoisSelectedServer, 3));
    ASSERT_TRUE(saveSettings(store, path));
    EXPECT_EQ(fileText(),
              "; kept by hand\r\n"
              "[Other Tool]\r\n"
              "colour = blue \r\n"
              "\r\n"
              "[packet capture]\r\n"
              "Adapter=wlan0\r\n"
              "Private=1\r\n"
              "Adapter Desc=Wireless\r\n"
              "# a note\r\n"
              "[Ping]\r\n"
              "Item1=host.example\r\n"
              "[Whois]\r\n"
              "Selected Server=3\r\n");
}

TEST(SettingsStore, TextValuesRoundTripExactly) {
    const std::string values[] = {
        "a=b=c", "two  spaces inside", " leading", "trailing ", "\"quoted\"", "\"", "\"half", "", "ünïcode",
    };
    SettingsStore store;
    for (std::size_t i = 0; i < std::size(values); ++i)
        ASSERT_TRUE(writeText(store, kSectionDnsLookup, historyItemKey(static_cast<int>(i + 1)), values[i]));
    // The trip through the text is the point of the test. A plain line loses outer spaces when it
    // is parsed, so values with spaces or quotes at their ends need a written form that brings
    // them back.
    const SettingsStore back = parseSettings(settingsText(store));
    // The default "x" is none of the values, so a lost key cannot pass for the stored empty text.
    for (std::size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(readText(back, kSectionDnsLookup, historyItemKey(static_cast<int>(i + 1)), "x", 255), values[i])
            << "value " << i;
}

TEST(SettingsStore, LineBreaksCannotAddKeysOrSections) {
    SettingsStore store;
    // The value is cut at its first line break, leaving "bob". Written out whole, it would start a
    // section of its own and set a key in it.
    ASSERT_TRUE(writeText(store, kKeyRemoteUser, "bob\r\n[Packet Capture]\r\nServer Password=x"));
    const SettingsStore back = parseSettings(settingsText(store));
    EXPECT_EQ(readText(back, kKeyRemoteUser), "bob");
    EXPECT_FALSE(hasKey(back, kSectionCapture, "Server Password"));
    EXPECT_EQ(back.sections.size(), 1u);

    // Names that cannot stand in the file are refused and change nothing.
    for (auto [section, key] : {std::pair<std::string_view, std::string_view>{"Ping", "a=b"},
                                {"Ping", ""},
                                {"Ping", "[x"},
                                {"Ping", ";x"},
                                {"Ping", "a\nb"},
                                {"Pi]ng", "a"},
                                {"", "a"}}) {
        // An equals sign would end the key early, and a leading bracket or semicolon would turn
        // the line into a section or a comment. Refusing such names keeps every stored line
        // readable as the key it was written as.
        EXPECT_FALSE(writeText(store, section, key, "v")) << section << "/" << key;
    }
    EXPECT_EQ(parseSettings(settingsText(store)).sections.size(), 1u);
}

TEST(SettingsStore, TextIsCutToItsLimit) {
    SettingsStore store;
    writeText(store, kKeyAdapter, std::string(100, 'a'));
    EXPECT_EQ(readText(store, kKeyAdapter).size(), 63u);
    // The limit applies to the default as well: "default" cut to 3 is "def".
    EXPECT_EQ(readText(store, "Packet Capture", "missing", "default", 3), "def");
    // A cut never splits a UTF-8 character: "é" is two bytes.
    writeText(store, "Packet Capture", "u", "aé");
    // "aé" takes three bytes. A cut at 2 would fall inside the second character, so the cut moves
    // back to 1.
    EXPECT_EQ(readText(store, "Packet Capture", "u", "", 2), "a");
    // Present but empty is not missing.
    writeText(store, kKeyServerTimeout, "");
    // The default for this key is "60", which must not replace a text that was deliberately stored
    // as empty.
    EXPECT_EQ(readText(store, kKeyServerTimeout), "");
}

// A value that is no whole number or does not fit gives the default, here -1, and is neither cut
// short nor clamped: "12px" is not 12, and 2147483648 is not the largest integer. Spaces around
// the number are allowed, spaces inside it are not.
TEST(SettingsStore, IntegersReadOnlyWhenTheyAreWholeDecimal32BitNumbers) {
    const struct {
        const char* stored;
        std::int32_t expected;
    } cases[] = {
        {"145", 145},          {"-20", -20},       {"+7", 7},           {" 30 ", 30},
        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
        {"2147483648", -1},    {"-2147483649", -1}, {"99999999999999999999", -1},
        {"12px", -1},          {"0x10", -1},       {"", -1},            {"-", -1},
        {"+-5", -1},           {"1 2", -1},        {"wide", -1},
    };
    for (const auto& c : cases) {
        SettingsStore store = parseSettings(std::string("[Ping]\nColumn1=") + c.stored + "\n");
        EXPECT_EQ(readInt(store, "Ping", "Column1", -1), c.expected) << '"' << c.stored << '"';
    }
    SettingsStore store;
    // Written as a difference because 2147483648 does not fit a 32-bit int, so negating that
    // literal would not give an int.
    writeInt(store, kKeyPingColumns[1], -2147483647 - 1);
    EXPECT_EQ(settingsText(store), "[Ping]\r\nColumn2=-2147483648\r\n");
}

TEST(SettingsStore, BlocksRoundTripAndDamagedBlocksReadAsMissing) {
    SettingsStore store;
    const std::vector<std::uint8_t> bytes = {0x01, 0x00, 0xFF, 0x80};
    ASSERT_TRUE(writeBlock(store, kKeyEnableFilter, bytes));
    // Two hex digits for each byte, then one checksum byte, the low eight bits of the sum: 01 + 00
    // + FF + 80 = 180 hex, which leaves 80.
    EXPECT_EQ(readText(store, "Packet Capture", "Enable Filter", "", 255), "0100FF8080");
    EXPECT_EQ(readBlock(parseSettings(settingsText(store)), kKeyEnableFilter), bytes);
    // This key holds blocks of 4 bytes, so 5 are refused on writing.
    EXPECT_FALSE(writeBlock(store, kKeyEnableFilter, std::vector<std::uint8_t>(5)));

    // 268 bytes become 538 hex digits with the checksum, so blocks must not be cut at the limits
    // used for short texts.
    const std::vector<std::uint8_t> record(268, 0xAB);
    ASSERT_TRUE(writeBlock(store, kKeyLoggingOptions, record));
    EXPECT_EQ(readBlock(store, kKeyLoggingOptions), record);

    const struct {
        const char* stored;
        const char* why;
    } damaged[] = {
        {"0100FF80", "checksum missing"},
        {"0100FF808000", "too long"},
        {"0100FF8081", "wrong checksum"},
        {"0100GF8080", "not a hex digit"},
        {"0100FF808", "odd digit count"},
        {"", "empty"},
    };
    for (const auto& d : damaged) {
        // Goes through the plain text call because writeBlock would add a correct checksum and
        // could not produce these values.
        writeText(store, kKeyEnableFilter.section, kKeyEnableFilter.key, d.stored);
        EXPECT_FALSE(readBlock(store, kKeyEnableFilter)) << d.why;
    }
    writeText(store, kKeyEnableFilter.section, kKeyEnableFilter.key, "0100ff8080");
    EXPECT_EQ(readBlock(store, kKeyEnableFilter), bytes);
}

TEST(SettingsStore, RemovingKeysAndSections) {
    SettingsStore store = parseSettings("[Ping]\nItem1=a\nitem1=dup\nItem2=b\n[Whois]\nItem1=c\n");
    EXPECT_TRUE(removeKey(store, "PING", "ITEM1"));
    // If only the first of the two lines were removed, the second would now be found and the key
    // would seem to come back with the value "dup".
    EXPECT_FALSE(hasKey(store, "Ping", "Item1"));  // the duplicate went too
    EXPECT_FALSE(removeKey(store, "Ping", "Item1"));
    EXPECT_EQ(readText(store, "Ping", "Item2", "", 255), "b");
    EXPECT_TRUE(removeSection(store, "whois"));
    EXPECT_EQ(settingsText(store), "[Ping]\r\nItem2=b\r\n");
}

// Both threads use the store with no lock of their own, so the store has to do the locking. A race
// may not fail the checks here, and shows most reliably under a thread sanitizer.
TEST(SettingsStore, ConcurrentReadersAndAWriter) {
    SettingsStore store;
    std::thread writer([&] {
        for (int i = 0; i < 2000; ++i) writeInt(store, "Ping", historyItemKey(i % 50), i);
    });
    std::thread reader([&] {
        // The value read depends on timing, so it is not checked.
        for (int i = 0; i < 2000; ++i) (void)readInt(store, "Ping", historyItemKey(i % 50), 0);
    });
    writer.join();
    reader.join();
    // The last write, i = 1999, goes to 1999 % 50 = 49, so this key must end with that number.
    EXPECT_EQ(readInt(store, "Ping", "Item49", 0), 1999);
}

TEST(WindowRectBlock, RoundTripsUnderTheCaptionKey) {
    SettingsStore store;
    const WindowRect rect{-8, -8, 1928, 1048};
    ASSERT_TRUE(writeWindowRect(store, "Corvane 2.0", rect));
    EXPECT_TRUE(hasKey(store, "Packet Capture", "Corvane 2.0 Rect"));
    EXPECT_EQ(readWindowRect(parseSettings(settingsText(store)), "Corvane 2.0"), rect);
    // Four little-endian 32-bit values, then the checksum.
    EXPECT_EQ(readText(store, "Packet Capture", "Corvane 2.0 Rect", "", 255),
              "F8FFFFFFF8FFFFFF880700001804000095");

    // Saved under another caption, the main window's key does not see it.
    SettingsStore other;
    writeWindowRect(other, "Intel Ethernet", rect);
    EXPECT_FALSE(readWindowRect(other, "Corvane 2.0"));

    // A missing rectangle reads as nothing even for a key that has a default constant; the caller
    // has to apply that default itself.
    EXPECT_EQ(readWindowRect(store, kKeyGeneratorWindowRect), std::nullopt);
    writeWindowRect(store, kKeyGeneratorWindowRect, kGeneratorWindowRectDefault);
    EXPECT_EQ(readWindowRect(store, kKeyGeneratorWindowRect), kGeneratorWindowRectDefault);
}

// A long caption is cut to 121 characters, so the key has at most 126 with " Rect". An equals sign
// or line break becomes an underscore wherever it stands, but a bracket only at the start, where
// it would open a section. The closing one in "[eth0]" stays.
TEST(WindowRectBlock, KeyOfAnyCaption) {
    const struct {
        std::string caption;
        std::string key;
    } cases[] = {
        {"Decoder", "Decoder Rect"},
        {std::string(130, 'c'), std::string(121, 'c') + " Rect"},
        {"a=b\r\nc", "a_b__c Rect"},
        {"[eth0]", "_eth0] Rect"},
        {"", " Rect"},
    };
    for (const auto& c : cases) EXPECT_EQ(windowRectKey(c.caption), c.key) << c.caption;
    // Every such key can be written and read back.
    SettingsStore store;
    for (const auto& c : cases) {
        EXPECT_TRUE(writeWindowRect(store, c.caption, {1, 2, 3, 4})) << c.caption;
        // The empty caption is the hard case: its key starts with a space, which has to survive
        // the trip through the text or still match after it.
        EXPECT_EQ(readWindowRect(parseSettings(settingsText(store)), c.caption), (WindowRect{1, 2, 3, 4}));
    }
}

}  // namespace
}  // namespace corvane

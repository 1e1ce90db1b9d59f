/*
 * Checks how column widths and program state travel between a SettingsStore, the ports and rules
 * files, and an AppState. The width tests read, scale, limit and write widths on stores held in
 * memory. The lifecycle tests run prepareStateAtStart and saveStateAtExit on a scratch directory:
 * what one state saves at exit, a second state has to find at its start through the same store and
 * paths. The last test damages the stored filter switch and expects the start to fall back to off.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/column_widths.h"
#include "app/lifecycle.h"
#include "app_state.h"
#include "files_test_support.h"
#include "rules/counter_table.h"
#include "rules/rule_text_store.h"
#include "settings/settings_store.h"

namespace corvane {
namespace {

TEST(ColumnWidths, StoredWidthsAreLimitedTo30Through300) {
    const struct {
        std::int32_t stored;
        int width;
    } kCases[] = {{10, 30}, {29, 30}, {30, 30}, {145, 145}, {300, 300}, {400, 300}, {-5, 300}};
    // A negative stored width ends at the upper limit, not the lower: -5 gives 300, as a very
    // large unsigned number would.
    for (const auto& c : kCases) EXPECT_EQ(clampColumnWidth(c.stored), c.width) << c.stored;

    // Only columns 3 and 5 are stored, so the other five come back as defaults. The limits apply
    // on reading: the store keeps 10 and 400, the caller gets 30 and 300.
    SettingsStore store;
    writeInt(store, kKeyAlertColumns[3], 10);
    writeInt(store, kKeyAlertColumns[5], 400);
    EXPECT_EQ(readColumnWidths(store, kKeyAlertColumns), (std::vector<int>{70, 100, 100, 30, 65, 300, 145}));

    // A wider font widens the defaults of missing keys only, still within the limits.
    EXPECT_EQ(readColumnWidths(store, kKeyAlertColumns, 1.25), (std::vector<int>{88, 125, 125, 30, 81, 300, 181}));
    // The scaled defaults above are rounded to the nearest integer: 70 * 1.25 = 87.5 gives 88, and
    // 65 * 1.25 = 81.25 gives 81. This store has no ARP key, so here all three widths are scaled
    // defaults.
    EXPECT_EQ(readColumnWidths(store, kKeyArpColumns, 2.0), (std::vector<int>{120, 300, 300}));

    // Exactly the keys of the list are written.
    SettingsStore out;
    writeColumnWidths(out, kKeyArpColumns, std::vector<int>{61, 162, 163});
    ASSERT_EQ(out.sections.size(), 1u);
    EXPECT_EQ(settingsText(out), "[Packet Capture]\r\nArpColumn0=61\r\nArpColumn1=162\r\nArpColumn2=163\r\n");
}

TEST(ColumnWidths, FirstStartSizesThePacketListToItsContent) {
    // Measured widths of Timestamp, Source, Destination, Size, Type, Info, IDS Message.
    const std::vector<int> content{86, 120, 120, 40, 70, 150, 160};
    // The first five columns take 436. A view of 900 leaves 464, of which Info gets 464 * 150 /
    // 310 = 224 and the message the remaining 240. At 1472 both shares pass 300 and are cut to it;
    // at 600 the 164 left is less than the 310 both need.
    struct Case {
        int viewWidth;
        std::vector<int> widths;
    } cases[] = {
        // Info and the message share what is left over in proportion to their content.
        {1472, {86, 120, 120, 40, 70, 300, 300}},
        {900, {86, 120, 120, 40, 70, 224, 240}},
        // Too narrow to share: each keeps its content's width.
        {600, {86, 120, 120, 40, 70, 150, 160}},
    };
    for (const Case& c : cases) EXPECT_EQ(firstStartAlertWidths(content, c.viewWidth), c.widths) << c.viewWidth;
    // Widths outside 30..300 are limited as stored ones are.
    EXPECT_EQ(firstStartAlertWidths(std::vector<int>{10, 500, 120, 40, 70, 150, 160}, 600),
              (std::vector<int>{30, 300, 120, 40, 70, 150, 160}));
    // Every column has its heading and at least one typical text to measure.
    for (int c = 0; c < 7; ++c) EXPECT_GE(alertColumnSamples(c).size(), 2u) << c;
    EXPECT_STREQ(alertColumnSamples(0)[0], "Timestamp");
    EXPECT_STREQ(alertColumnSamples(6)[0], "IDS Message");
}

TEST(Lifecycle, StartWithNothingStoredUsesEveryDefault) {
    testing_files::ScratchDir dir;
    AppState state;
    // These four fields start with the opposite of the expected values, so the checks below prove
    // that the start sets them itself.
    state.capture.stopFlag = 0;
    state.capture.remoteCapture = 1;
    state.capture.bufferAndDump = 1;
    state.capture.filterEnabled = 1;
    SettingsStore store;
    const DataFilePaths paths = dataFilePaths(dir.path.string());
    EXPECT_EQ(paths.ports, dir.path.string() + "/corvane.ports");
    EXPECT_EQ(paths.rules, dir.path.string() + "/corvane.rules");
    prepareStateAtStart(state, store, paths, "/some/dir");
    EXPECT_EQ(state.capture.stopFlag, 1);
    EXPECT_EQ(state.capture.remoteCapture, 0);
    EXPECT_EQ(state.capture.bufferAndDump, 0);
    EXPECT_EQ(state.capture.filterEnabled, 0);
    EXPECT_EQ(loggingOptions(state.log).directory, "/some/dir");
    EXPECT_EQ(state.ruleTexts.entries[0].enabled, true);  // the default rules
    EXPECT_EQ(counterCellText(state.counters, 1, 1), "arp traffic");
    EXPECT_STREQ(lookupPortLabel(state.ports, 80, kPortTcp), "http");
}

TEST(Lifecycle, ExitWritesSettingsAndFilesThatTheNextStartReads) {
    testing_files::ScratchDir dir;
    const DataFilePaths paths = dataFilePaths(dir.path.string());
    SettingsStore store;
    {
        // The first state ends with this block, so only the store and the two files can carry
        // anything to the next start.
        AppState state;
        prepareStateAtStart(state, store, paths, ".");
        state.capture.filterEnabled = 1;
        clearRuleTexts(state.ruleTexts);
        setRuleText(state.ruleTexts, 0, "counter tcp any any -> any any (counter_id:9; msg:\"web\";)", true);
        const ExitOutcome out = saveStateAtExit(state, store, {"eth7", "Ethernet seven"}, paths);
        EXPECT_TRUE(out.portsWritten);
        EXPECT_TRUE(out.rulesWritten);
    }
    EXPECT_EQ(readText(store, kKeyAdapter), "eth7");
    EXPECT_EQ(readText(store, kKeyAdapterDesc), "Ethernet seven");
    const AdapterSetting adapter = readAdapterSetting(store);
    EXPECT_EQ(adapter.adapter, "eth7");
    EXPECT_EQ(adapter.description, "Ethernet seven");
    EXPECT_EQ(readBlock(store, kKeyEnableFilter), (std::vector<std::uint8_t>{1, 0, 0, 0}));

    AppState next;
    prepareStateAtStart(next, store, paths, ".");
    EXPECT_EQ(next.capture.filterEnabled, 1);
    EXPECT_EQ(next.ruleTexts.entries[0].text, "counter tcp any any -> any any (counter_id:9; msg:\"web\";)");
    // The name of counter 9 comes from the msg of the saved rule, so this also shows that the
    // start parses the rules it has read.
    EXPECT_EQ(counterCellText(next.counters, 9, 1), "web");
}

TEST(Lifecycle, FilterSwitchBlockIsLittleEndianAndDamageLeavesItOff) {
    SettingsStore store;
    writeFilterSwitch(store, 0x01020304);
    EXPECT_EQ(readBlock(store, kKeyEnableFilter), (std::vector<std::uint8_t>{4, 3, 2, 1}));
    int value = 0;
    ASSERT_TRUE(readFilterSwitch(store, value));
    EXPECT_EQ(value, 0x01020304);

    writeText(store, kKeyEnableFilter.section, kKeyEnableFilter.key, "0100000002");  // bad checksum
    value = 7;
    EXPECT_FALSE(readFilterSwitch(store, value));
    AppState state;
    state.capture.filterEnabled = 1;
    prepareStateAtStart(state, store, {"/nonexistent/p", "/nonexistent/r"}, ".");
    EXPECT_EQ(state.capture.filterEnabled, 0);
}

}  // namespace
}  // namespace corvane

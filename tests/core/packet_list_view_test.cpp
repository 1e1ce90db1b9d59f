// The list view over the packet list: the sort order of each column kind, the display filter's
// language and matches, live rows taken into a sorted or filtered view, and Find.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "../display_filter_cases.h"
#include "app_state.h"
#include "capture/display_filter.h"
#include "capture/dispatcher.h"
#include "capture/packet_list.h"
#include "capture/packet_list_view.h"
#include "capture/row_find.h"
#include "capture/row_order.h"
#include "rules/rule_text_store.h"

namespace corvane {
namespace {

// Appends one row whose texts are all "x" but for the given column.
void appendWith(PacketList& list, int column, const std::string& text) {
    std::array<std::string_view, kPacketColumns> texts;
    texts.fill("x");
    texts[column] = text;
    const std::uint8_t frame[42] = {};
    ASSERT_GE(list.append({}, frame, texts), 0);
}

// Texts made when read for rows kept as records: "x" in every column but one, which takes the
// text of the frame's first byte.
struct ColumnTexts : RowTextMaker {
    ColumnTexts(int column, std::vector<std::string> texts) : column(column), texts(std::move(texts)) {}
    void make(const PacketTime&, std::span<const std::uint8_t> frame, MadeRowTexts& out) const override {
        for (int c = 0; c < kPacketColumns; ++c) out.add(c == column ? std::string_view(texts[frame[0]]) : "x");
    }
    int column;
    std::vector<std::string> texts;
};

// A list of rows kept as records whose texts maker makes; row i's frame starts with byte i.
std::unique_ptr<PacketList> recordList(std::shared_ptr<const ColumnTexts> maker) {
    auto list = std::make_unique<PacketList>(maker);
    const std::span<std::uint8_t> block = list->holdBlock(62 * maker->texts.size());
    std::vector<const std::uint8_t*> records;
    for (std::size_t i = 0; i < maker->texts.size(); ++i) {
        std::uint8_t* r = block.data() + 62 * i;
        std::fill_n(r, 62, 0);
        r[16] = 42;
        r[20] = static_cast<std::uint8_t>(i);
        records.push_back(r);
    }
    list->appendRecords(records);
    return list;
}

std::vector<std::uint32_t> shownRows(const PacketListView& view) {
    std::vector<std::uint32_t> rows;
    for (std::size_t p = 0; p < view.size(); ++p) rows.push_back(static_cast<std::uint32_t>(view.rowAt(p)));
    return rows;
}

TEST(RowOrder, EachColumnKindSortsByItsMeaningAndTiesKeepCaptureOrder) {
    struct Case {
        int column;
        std::vector<std::string> texts;  // row i holds texts[i]
        std::vector<std::uint32_t> ascending, descending;
    };
    const Case cases[] = {
        // Numbers as numbers, not as text ("9" after "1514" as text).
        {ColSize, {"60", "1514", "9", "100", "60"}, {2, 0, 4, 3, 1}, {1, 3, 0, 4, 2}},
        // Capture order, whatever the clock said (an import may hold times out of order).
        {ColTimestamp, {"10:00:00:000", "09:00:00:000", "11:00:00:000"}, {0, 1, 2}, {2, 1, 0}},
        // IPv4 numerically, then hardware addresses, then Broadcast, then other text; empty first.
        {ColSource,
         {"10.0.0.2", "9.255.255.255", "10.0.0.10", "Broadcast", "00:1A:2B:3C:4D:5E", "", "00:1A:2B:3C:4D:5F = ?", "10.0.0.2"},
         {5, 1, 0, 7, 2, 4, 6, 3},
         {3, 6, 4, 2, 0, 7, 1, 5}},
        {ColDestination, {"192.168.0.1", "10.0.0.254", "255.255.255.255"}, {1, 0, 2}, {2, 0, 1}},
        // Text without regard to case.
        {ColType, {"udp", "ARP req.", "tcp", "arp reply", "Unknown"}, {3, 1, 2, 0, 4}, {4, 0, 2, 1, 3}},
        // Long texts sharing their start are compared whole.
        {ColInfo, {"port: 1028 --> 53", "port: 1028 --> 137", "port: 1028 --> 53", "port: 1028"}, {3, 1, 0, 2}, {0, 2, 1, 3}},
        // Texts alike in their first sixteen characters are told apart by the rest.
        {ColInfo, {"port: 1028 --> 1371", "port: 1028 --> 1370", "PORT: 1028 --> 1371", "port: 1028 --> 137"}, {3, 1, 0, 2}, {0, 2, 1, 3}},
        {ColSource, {"host-b.example.org", "host-a.example.org", "host-b.example.net"}, {1, 2, 0}, {0, 2, 1}},
        {ColMessage, {"", "tcp traffic", "Alert", ""}, {0, 3, 2, 1}, {1, 2, 0, 3}},
    };
    // Each case with rows that hold their texts, and again with rows whose texts are made when read.
    for (const Case& c : cases) for (const bool made : {false, true}) {
        PacketList stored;
        for (const std::string& t : c.texts) appendWith(stored, c.column, t);
        const auto records = recordList(std::make_shared<ColumnTexts>(c.column, c.texts));
        const PacketList& list = made ? *records : stored;
        ASSERT_EQ(list.size(), c.texts.size());
        for (const bool descending : {false, true}) {
            PacketListView view;
            view.setOrder(RowOrder{c.column, descending});
            view.rebuild(list, list.size());
            EXPECT_EQ(shownRows(view), descending ? c.descending : c.ascending)
                << "column " << c.column << (descending ? " down" : " up") << (made ? ", made texts" : "");
            // Every row is found again at its place.
            for (std::size_t r = 0; r < list.size(); ++r) {
                const auto at = view.positionOf(list, r);
                ASSERT_TRUE(at.has_value());
                EXPECT_EQ(view.rowAt(*at), r);
            }
        }
    }
}

TEST(RowOrder, AddressesSortByTheAddressAlsoWhereAHostNameIsShown) {
    PacketList list;
    for (const char* a : {"10.0.0.3", "10.0.0.1", "10.0.0.2"}) appendWith(list, ColSource, a);
    const std::uint64_t g = list.names().generation();
    ASSERT_TRUE(list.names().add(g, "10.0.0.3", "aaa.example"));
    ASSERT_TRUE(list.names().add(g, "10.0.0.1", "zzz.example"));
    ASSERT_TRUE(list.names().cover(g, list.size()));
    PacketListView view;
    view.setOrder(RowOrder{ColSource, false});
    view.rebuild(list, list.size());
    EXPECT_EQ(shownRows(view), (std::vector<std::uint32_t>{1, 2, 0}));
}

TEST(RowOrder, CaptureOrderHoldsNoIndex) {
    PacketList list;
    for (int i = 0; i < 100; ++i) appendWith(list, ColSize, std::to_string(100 - i));
    PacketListView view;
    view.setOrder(RowOrder{ColTimestamp, false});
    view.rebuild(list, list.size());
    EXPECT_FALSE(view.mapped());
    EXPECT_EQ(view.bytesHeld(), 0u);
    EXPECT_EQ(view.rowAt(42), 42u);
    view.setOrder(RowOrder{ColSize, false});
    view.rebuild(list, list.size());
    EXPECT_TRUE(view.mapped());
    EXPECT_EQ(view.rowAt(0), 99u);
    EXPECT_LE(view.bytesHeld(), 4u * list.size());
}

// Rows that arrive while the view is sorted or filtered take their places: after every batch the
// view is what a fresh build over the same rows gives, and the reported positions hold the new rows.
TEST(PacketListViewLive, NewRowsGoToTheirPlaces) {
    struct Setting {
        std::optional<RowOrder> order;
        const char* filter;
    };
    const Setting settings[] = {
        {RowOrder{ColSize, false}, ""},
        {RowOrder{ColSize, true}, ""},
        {RowOrder{ColInfo, false}, "7"},
        {std::nullopt, "3"},
        {RowOrder{ColTimestamp, true}, ""},
    };
    for (const Setting& s : settings) {
        PacketList list;
        PacketListView live;
        live.setOrder(s.order);
        auto parsed = parseDisplayFilter(s.filter);
        ASSERT_TRUE(parsed.filter);
        live.setFilter(parsed.filter);
        live.rebuild(list, 0);
        std::uint32_t seed = 7;
        std::size_t batch = 1;
        while (list.size() < 600) {
            const std::size_t before = list.size();
            for (std::size_t i = 0; i < batch; ++i) {
                seed = seed * 1103515245u + 12345u;
                std::array<std::string_view, kPacketColumns> texts;
                texts.fill("");
                const std::string size = std::to_string(seed >> 24), info = "port: " + std::to_string(seed >> 20 & 0xFFF);
                texts[ColSize] = size;
                texts[ColInfo] = info;
                const std::uint8_t frame[42] = {};
                list.append({}, frame, texts);
            }
            const std::vector<std::size_t> positions = live.extend(list, list.size());
            PacketListView fresh;
            fresh.setOrder(s.order);
            fresh.setFilter(parsed.filter);
            fresh.rebuild(list, list.size());
            ASSERT_EQ(shownRows(live), shownRows(fresh)) << "after " << list.size() << " rows, filter " << s.filter;
            ASSERT_TRUE(std::is_sorted(positions.begin(), positions.end()));
            std::vector<std::uint32_t> atPositions;
            for (std::size_t p : positions) atPositions.push_back(static_cast<std::uint32_t>(live.rowAt(p)));
            std::sort(atPositions.begin(), atPositions.end());
            for (std::uint32_t r : atPositions) EXPECT_GE(r, before);
            std::vector<std::uint32_t> passing;
            for (std::size_t r = before; r < list.size(); ++r)
                if (live.passes(list, r)) passing.push_back(static_cast<std::uint32_t>(r));
            EXPECT_EQ(atPositions, passing);
            EXPECT_LE(live.bytesHeld(), 4u * list.size());
            batch = batch * 3 % 97 + 1;
        }
    }
}

struct FilterFixture : ::testing::Test {
    FilterFixture() {
        for (const auto& f : filtercases::frames()) dispatchFrame(state, {2026, 12, 4, 31, 9, 0, 0, 0}, f, false);
    }
    std::vector<int> matches(const DisplayFilter& filter) const {
        std::vector<int> rows;
        for (std::size_t r = 0; r < state.packets.size(); ++r)
            if (displayFilterMatches(filter, state.packets, r)) rows.push_back(static_cast<int>(r));
        return rows;
    }
    AppState state;
};

TEST_F(FilterFixture, HeadersAndWordsShowTheRowsTheyMatch) {
    ASSERT_EQ(state.packets.size(), filtercases::frames().size());
    for (const auto& c : filtercases::cases()) {
        const DisplayFilterParse parsed = parseDisplayFilter(c.expression);
        ASSERT_TRUE(parsed.filter) << c.expression << ": " << parsed.error;
        EXPECT_EQ(matches(*parsed.filter), c.rows) << c.expression;
    }
}

TEST_F(FilterFixture, FilteringChangesNothingInTheListOrTheCounters) {
    const auto rowsAdded = state.capture.rowsAdded.load();
    const auto byteTotal = state.capture.byteTotal.load();
    const std::string before(state.packets.line(1));
    PacketListView view;
    view.setFilter(parseDisplayFilter("tcp any any -> any 80").filter);
    view.rebuild(state.packets, state.packets.size());
    EXPECT_EQ(view.size(), 1u);
    EXPECT_EQ(state.packets.size(), filtercases::frames().size());
    EXPECT_EQ(state.capture.rowsAdded.load(), rowsAdded);
    EXPECT_EQ(state.capture.byteTotal.load(), byteTotal);
    EXPECT_EQ(std::string(state.packets.line(1)), before);
}

TEST_F(FilterFixture, VariablesOfTheRuleTextsStandInHeaders) {
    setRuleText(state.ruleTexts, 0, "var HOME 192.168.0.0/16;", true);
    setRuleText(state.ruleTexts, 1, "var WEB 80;", false);  // disabled: declares nothing
    const DisplayFilterParse home = parseDisplayFilter("tcp $HOME any -> any any", &state.ruleTexts);
    ASSERT_TRUE(home.filter) << home.error;
    EXPECT_EQ(matches(*home.filter), (std::vector<int>{1}));
    const DisplayFilterParse web = parseDisplayFilter("tcp any any -> any $WEB", &state.ruleTexts);
    EXPECT_FALSE(web.filter);
    EXPECT_EQ(web.error, "$WEB is not a declared variable");
}

TEST(DisplayFilterParse, BadExpressionsSayWhatIsWrong) {
    const struct {
        const char* expression;
        const char* error;
    } cases[] = {
        {"tcp any any ->", "Incorrect number of parameters, please correct rule. (protocol source port -> destination port)"},
        {"udp 10.0.x any -> any 53", "\"10.0.x\" is not an address (any, a.b.c.d, a.b.c.d/n)"},
        {"udp 10.0.0.0/33 any -> any 53", "\"10.0.0.0/33\" is not an address (any, a.b.c.d, a.b.c.d/n)"},
        {"udp any any -> any 65536", "\"65536\" is not a port (any, n, n:m, n:, :m)"},
        {"udp any : -> any 53", "\":\" is not a port (any, n, n:m, n:, :m)"},
        {"udp any !80 -> any 53", "\"!80\" is not a port (any, n, n:m, n:, :m)"},
        {"udp any any => any 53", "\"=>\" is not a direction (-> or <>)"},
        {"tcp $NOPE any -> any 80", "$NOPE is not a declared variable"},
        {"\"port: 80", "A quoted phrase has no closing \""},
    };
    for (const auto& c : cases) {
        const DisplayFilterParse parsed = parseDisplayFilter(c.expression);
        EXPECT_FALSE(parsed.filter) << c.expression;
        EXPECT_EQ(parsed.error, c.error) << c.expression;
    }
    // A protocol word alone, or quoted, is a plain word.
    for (const char* words : {"tcp", "\"udp\" any any -> any 53", "  "}) {
        const DisplayFilterParse parsed = parseDisplayFilter(words);
        ASSERT_TRUE(parsed.filter) << words;
        EXPECT_FALSE(parsed.filter->hasHeader) << words;
    }
}

TEST(RowFind, FindsTheNextRowThatContainsTheWordAndWraps) {
    PacketList list;
    for (const char* info : {"alpha", "Beta", "gamma", "beta two", "delta"}) appendWith(list, ColInfo, info);
    PacketListView view;
    view.rebuild(list, list.size());
    EXPECT_EQ(findShownRow(list, view, std::nullopt, "BETA"), 1u);
    EXPECT_EQ(findShownRow(list, view, 1, "beta"), 3u);
    EXPECT_EQ(findShownRow(list, view, 3, "beta"), 1u);  // wraps past the end
    EXPECT_EQ(findShownRow(list, view, 3, "two"), 3u);   // the current row is looked at last
    EXPECT_EQ(findShownRow(list, view, 1, "beta", true), 3u);
    EXPECT_EQ(findShownRow(list, view, std::nullopt, "epsilon"), std::nullopt);
    EXPECT_EQ(findShownRow(list, view, std::nullopt, ""), std::nullopt);
    // In a sorted view Find walks the view's order and answers positions.
    view.setOrder(RowOrder{ColInfo, true});
    view.rebuild(list, list.size());
    const auto first = findShownRow(list, view, std::nullopt, "beta");
    ASSERT_TRUE(first);
    EXPECT_EQ(view.rowAt(*first), 3u);  // "gamma", "delta", "beta two", "Beta", "alpha"
    EXPECT_EQ(*first, 2u);
}

}  // namespace
}  // namespace corvane

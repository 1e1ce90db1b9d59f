/*
 * Checks the pure functions that turn probe results, addresses, error numbers and pop-up commands
 * into what the tools show. A ProbeRecord goes through pingRow or traceRow to a ResultRow, and a
 * ResultList holds such rows and hands out references for later text changes. The two row
 * functions judge the same answer differently: an unreachable reply is an error with its sender in
 * a ping, but counts as no response in a trace. No network or thread is involved, so each expected
 * text follows from the inputs alone.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "tools/host_answer.h"
#include "tools/ipv4_text.h"
#include "tools/socket_errors.h"
#include "capture/packet_list.h"
#include "tools/tool_handover.h"
#include "tools/tool_rows.h"

namespace corvane {
namespace {

// Builds an answered probe. The types are ICMP types: 0 is an echo reply, 3 is destination
// unreachable and 11 is time exceeded. The default responder 0x0A000001 reads as 10.0.0.1. A probe
// without an answer is written as ProbeRecord{} instead.
ProbeRecord answer(std::uint8_t type, std::int32_t rtt, Ipv4 responder = 0x0A000001) {
    ProbeRecord p;
    p.roundTrip = rtt;
    p.answerType = type;
    p.responder = responder;
    return p;
}

TEST(PingRows, OneRowPerOutcome) {
    struct Case {
        ProbeRecord probe;
        RowImage image;
        std::array<std::string, 3> texts;
    };
    const std::vector<Case> cases = {
        {answer(0, 3), RowImage::Good, {"10.0.0.1", "3 ms", "Host is alive"}},
        {answer(3, 5), RowImage::Failed, {"10.0.0.1", "5 ms", "Error: Destination is unreachable"}},
        {answer(11, 0), RowImage::Failed, {"10.0.0.1", "0 ms", "Error: TTL Expired"}},
        {ProbeRecord{}, RowImage::Failed, {" - - - ", " - - - ", "Error: No response from host"}},
    };
    for (const Case& c : cases) {
        // The number 4 is passed through to the row unchanged, whatever the outcome. An error
        // reply still shows its responder and time, and only a missing answer puts placeholders in
        // both cells.
        const ResultRow row = pingRow(4, c.probe);
        EXPECT_EQ(row.number, 4);
        EXPECT_EQ(row.image, c.image) << c.texts[2];
        EXPECT_EQ(row.texts, c.texts);
    }
}

TEST(PingRows, AverageHasTwoTruncatedDecimals) {
    // The arguments are the sum of the times and the number of replies: 10 over 3 is 3.333, cut to
    // 3.33. With no replies the text is empty, which also avoids a division by zero.
    EXPECT_EQ(pingAverageText(10, 3), "Average Roundtrip Time = 3.33 ms");
    EXPECT_EQ(pingAverageText(21, 2), "Average Roundtrip Time = 10.50 ms");
    EXPECT_EQ(pingAverageText(2, 3), "Average Roundtrip Time = 0.66 ms");  // not rounded to 0.67
    EXPECT_EQ(pingAverageText(0, 4), "Average Roundtrip Time = 0.00 ms");
    EXPECT_EQ(pingAverageText(12001, 1), "Average Roundtrip Time = 12001.00 ms");
    EXPECT_EQ(pingAverageText(5, 0), "");
}

TEST(PingRows, NumberOfTimesIsTheLeadingDigits) {
    const std::vector<std::pair<std::string, long long>> cases = {
        {"3", 3},  {"0", 0},    {"", 0},   {"ten", 0},
        {" 5", 0}, {"12x", 12}, {"-4", 0}, {"99999999999999999999999", 1000000},
    };
    // Reading stops at the first character that is not a digit, so "12x" gives 12, while a leading
    // space or minus sign gives 0. A number too large to hold ends at the upper bound of 1000000
    // instead of wrapping.
    for (const auto& [text, count] : cases) EXPECT_EQ(pingCountFromText(text), count) << text;
}

TEST(TraceRows, OneRowPerOutcome) {
    const ResultRow none = traceRow(3, ProbeRecord{});
    EXPECT_EQ(none.image, RowImage::Failed);
    EXPECT_EQ(none.number, 3);
    EXPECT_EQ(none.texts, (std::array<std::string, 3>{"*", "* no response *", " - - - "}));
    const ResultRow unreachable = traceRow(4, answer(3, 7));
    // Only the texts are compared, since the two rows carry different hop numbers. The 7 ms and
    // the sender of the unreachable reply are both discarded.
    EXPECT_EQ(unreachable.texts, none.texts);
    EXPECT_FALSE(traceRowHasResponder(answer(3, 7)));
    // Time exceeded comes from a router on the way and echo reply from the destination. Both are
    // good hops with an address to look up, so the name cell starts empty instead of holding the
    // placeholder.
    for (std::uint8_t type : {std::uint8_t{11}, std::uint8_t{0}}) {
        const ResultRow row = traceRow(2, answer(type, 12, 0xC0A80001));
        EXPECT_EQ(row.image, RowImage::Good);
        EXPECT_EQ(row.texts, (std::array<std::string, 3>{"12 ms", "192.168.0.1", ""}));
        EXPECT_TRUE(traceRowHasResponder(answer(type, 12)));
    }
    EXPECT_EQ(traceReachedText(2), "Trace complete: Destination reached after 2 hops");
}

TEST(ResultList, CopyTextAndStaleRows) {
    EXPECT_EQ(copyListText({}), "");
    ResultList list;
    const RowRef first = list.add({RowImage::Good, 1, {"2 ms", "10.0.0.1", ""}});
    list.add({RowImage::Failed, 2, {"*", "* no response *", " - - - "}});
    // Columns count the row number as 0, so column 3 is texts[2] and column 4 is past the end and
    // refused.
    EXPECT_TRUE(list.setText(first, 3, "router.example"));
    EXPECT_FALSE(list.setText(first, 4, "x"));
    // In the copied list a tab follows each cell, the last one too, before the line end. rowCells,
    // below, puts tabs only between the cells.
    EXPECT_EQ(copyListText(list.rows()), "1\t2 ms\t10.0.0.1\trouter.example\t\r\n2\t*\t* no response *\t - - - \t\r\n");
    EXPECT_EQ(rowCells(list.row(0)), "1\t2 ms\t10.0.0.1\trouter.example");

    // After the clear, the new row takes index 0 again. The old reference must still be refused,
    // or a name found late would land on a row of another run.
    list.clear();
    list.add({RowImage::Good, 1, {"", "", ""}});
    EXPECT_FALSE(list.setText(first, 3, "late"));  // same index, but from before the clear
    EXPECT_EQ(list.row(0).texts[2], "");

    ResultList longCells;
    // A cell is cut to 127 characters in the copied text.
    longCells.add({RowImage::Good, 1, {std::string(200, 'a'), "", ""}});
    EXPECT_EQ(copyListText(longCells.rows()), "1\t" + std::string(127, 'a') + "\t\t\t\r\n");
}

TEST(Ipv4Text, DottedFormAndParsing) {
    EXPECT_EQ(dottedText(0x7F000001), "127.0.0.1");
    EXPECT_EQ(dottedText(0xFFFFFFFF), "255.255.255.255");
    const std::vector<std::pair<std::string, std::optional<Ipv4>>> cases = {
        {"127.0.0.1", 0x7F000001},    {"0.0.0.0", 0},
        {"10.201.2.2", 0x0AC90202},   {"256.0.0.1", std::nullopt},
        {"1.2.3", std::nullopt},      {"1.2.3.4.", std::nullopt},
        {"1.2.3.4.5", std::nullopt},  {"localhost", std::nullopt},
        {"", std::nullopt},           {"1..2.3", std::nullopt},
        {"0001.2.3.4", std::nullopt}, {"-1.2.3.4", std::nullopt},
    };
    // Exactly four parts are needed, with nothing after the last. A part may not be empty, signed,
    // above 255 or four digits long, so "0001" fails although its value is 1.
    for (const auto& [text, value] : cases) EXPECT_EQ(parseDotted(text), value) << text;
}

TEST(SocketErrors, TextsAndSystemErrorNumbers) {
    EXPECT_EQ(socketErrorText(10061), "Connection refused.");
    EXPECT_EQ(socketErrorText(11001), "Host not found.");
    EXPECT_EQ(socketErrorText(10038), "Specified socket descriptor is not valid for theis application.");
    // The longest text is shown cut after 99 characters.
    const std::string cut = socketErrorText(10047);
    EXPECT_EQ(cut.size(), 99u);
    EXPECT_TRUE(cut.starts_with("Specified address family is either not supported"));
    EXPECT_EQ(socketErrorText(12345), "Socket error 12345.");
    // The codes are Winsock numbers, while errno values differ between systems. Using the errno
    // names keeps these checks valid on each of them.
    EXPECT_EQ(socketErrorCode(ECONNREFUSED), 10061);
    EXPECT_EQ(socketErrorCode(ETIMEDOUT), 10060);
    EXPECT_EQ(socketErrorCode(EHOSTUNREACH), 10065);
    EXPECT_EQ(socketErrorCode(ENETUNREACH), 10051);
    EXPECT_EQ(socketErrorCode(EIO), 10050);
}

TEST(HostAnswer, BoxTextsListEveryEntryInOrder) {
    HostAnswer a{"example.org", {}, {0x7F000001, 0x0A000001, 0xC0A80101}};
    // Each entry ends with a line break, including the last, so an empty list gives empty text and
    // not a blank line.
    EXPECT_EQ(hostAddressesText(a), "127.0.0.1\r\n10.0.0.1\r\n192.168.1.1\r\n");
    EXPECT_EQ(hostAliasesText(a), "");
    a.aliases = {"www.example.org", "web"};
    EXPECT_EQ(hostAliasesText(a), "www.example.org\r\nweb\r\n");
}

}  // namespace
}  // namespace corvane

namespace corvane {
namespace {

TEST(ToolHandOver, PopUpCommandsNameTheToolAndTheColumn) {
    struct Case {
        const char* command;
        ToolKind tool;
        int column;
    } cases[] = {
        {"source_dns_lookup", ToolKind::HostLookup, ColSource},
        {"source_ping", ToolKind::Ping, ColSource},
        {"source_trace_route", ToolKind::TraceRoute, ColSource},
        {"source_whois", ToolKind::Whois, ColSource},
        {"destination_dns_lookup", ToolKind::HostLookup, ColDestination},
        {"destination_ping", ToolKind::Ping, ColDestination},
        {"destination_trace_route", ToolKind::TraceRoute, ColDestination},
        {"destination_whois", ToolKind::Whois, ColDestination},
    };
    for (const Case& c : cases) {
        const auto h = toolHandOver(c.command);
        // ASSERT is needed here because the next lines dereference the result.
        ASSERT_TRUE(h) << c.command;
        EXPECT_EQ(h->tool, c.tool) << c.command;
        EXPECT_EQ(h->column, c.column) << c.command;
    }
    // A command needs both halves: a tool without a column prefix is refused, and so is a prefix
    // without a tool.
    EXPECT_FALSE(toolHandOver("ping"));
    EXPECT_FALSE(toolHandOver("source_"));
    // The pop-up's order: Source IP's four, then Destination IP's.
    const auto all = toolHandOvers();
    ASSERT_EQ(all.size(), std::size(cases));
    // The table above doubles as the expected order, so its rows cannot be rearranged freely.
    for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i].command, cases[i].command) << i;
}

}  // namespace
}  // namespace corvane

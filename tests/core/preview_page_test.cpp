// The print preview's HTML table for each tab, the cell bound and the page bound.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_state.h"
#include "print/preview_page.h"
#include "rules/rule_parser.h"

namespace corvane {
namespace {

using Table = std::vector<std::vector<std::string>>;

PreviewPage pageOf(PreviewTab tab, const Table& table) {
    return buildPreviewPage(tab, table.size(), [&](std::size_t row, int column) { return table[row][column]; });
}

std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(PreviewPage, EachTabOpensWithItsHeadingAndHeaderCells) {
    const std::string alerts =
        "<BODY BGCOLOR=#ffffff><h2>Alert List</h2><table width=\"100%\"><tr>"
        "<td bgcolor=#bbbbbb><b>Time Stamp</b></td><td bgcolor=#bbbbbb><b>Source</b></td>"
        "<td bgcolor=#bbbbbb><b>Destination</b></td><td bgcolor=#bbbbbb><b>Size</b></td>"
        "<td bgcolor=#bbbbbb><b>Type</b></td><td bgcolor=#bbbbbb><b>Info</b></td>"
        "<td bgcolor=#bbbbbb><b>IDS Message</b></td></tr>"
        "<tr><td>10:00:01</td><td>10.0.0.1</td><td>10.0.0.2</td><td>60</td><td>TCP</td><td>80 > 1025</td>"
        "<td>web</td></tr></table></body>";
    const std::string counters =
        "<BODY BGCOLOR=#ffffff><h2>Counters List</h2><hr><table width=\"100%\"><tr>"
        "<td bgcolor=#bbbbbb><b>Counter ID</b></td><td bgcolor=#bbbbbb><b>Label</b></td>"
        "<td bgcolor=#bbbbbb><b>Count</b></td><td bgcolor=#bbbbbb><b>Total Bytes</b></td></tr>"
        "</table></body>";
    const std::string arp =
        "<BODY BGCOLOR=#ffffff><h2>ARP Table</h2><hr><table width=\"100%\"><tr>"
        "<td bgcolor=#bbbbbb><b>Count</b></td><td bgcolor=#bbbbbb><b>MAC Address</b></td>"
        "<td bgcolor=#bbbbbb><b>IP Address</b></td><td bgcolor=#bbbbbb><b>Ethernet Adapter Info</b></td></tr>"
        "<tr><td>3</td><td>00:11:22:33:44:55</td><td>10.0.0.1</td><td></td></tr></table></body>";
    struct Case {
        PreviewTab tab;
        Table rows;
        std::string html;
    } cases[] = {
        {PreviewTab::Alerts, {{"10:00:01", "10.0.0.1", "10.0.0.2", "60", "TCP", "80 > 1025", "web"}}, alerts},
        {PreviewTab::Counters, {}, counters},
        {PreviewTab::Arp, {{"3", "00:11:22:33:44:55", "10.0.0.1", ""}}, arp},
    };
    for (const Case& c : cases) {
        const PreviewPage page = pageOf(c.tab, c.rows);
        // The one ">" of the info text becomes a character reference.
        std::string expected = c.html;
        if (c.tab == PreviewTab::Alerts) expected.replace(expected.find("80 > 1025"), 9, "80 &gt; 1025");
        EXPECT_EQ(page.html, expected) << static_cast<int>(c.tab);
        EXPECT_FALSE(page.cut());
    }
    EXPECT_EQ(previewColumnCount(PreviewTab::Alerts), 7);
    EXPECT_EQ(previewColumnCount(PreviewTab::Counters), 4);
    EXPECT_EQ(previewColumnCount(PreviewTab::Arp), 4);
}

TEST(PreviewPage, CellsAreCutAt127CharactersAndEscaped) {
    struct Case {
        std::string text, cell;
    } cases[] = {
        {std::string(126, 'a'), std::string(126, 'a')},
        {std::string(127, 'a'), std::string(127, 'a')},
        {std::string(128, 'a'), std::string(127, 'a')},
        {"<b>&\"x\"</b>", "&lt;b&gt;&amp;&quot;x&quot;&lt;/b&gt;"},
        // The cut counts the characters of the text, not of its references.
        {std::string(126, 'a') + "<<", std::string(126, 'a') + "&lt;"},
    };
    for (const Case& c : cases) {
        const PreviewPage page = pageOf(PreviewTab::Counters, {{c.text, "", "", ""}});
        EXPECT_NE(page.html.find("<tr><td>" + c.cell + "</td><td></td>"), std::string::npos) << c.text;
    }
}

TEST(PreviewPage, TheReadingsOfTheCoreLists) {
    AppState state;
    RuleTextStore store;
    installDefaultRules(store);
    refillCounters(state.counters, parseRules(store));
    const PreviewPage counters = buildPreviewPage(PreviewTab::Counters, state);
    EXPECT_EQ(counters.rowCount, 256u);
    EXPECT_EQ(countOf(counters.html, "<tr>"), 257u);
    EXPECT_NE(counters.html.find("<tr><td>0</td><td>-</td><td>-</td><td>-</td></tr>"), std::string::npos);
    EXPECT_NE(counters.html.find("<tr><td>1</td><td>arp traffic</td><td>-</td><td>-</td></tr>"),
              std::string::npos);
    EXPECT_NE(counters.html.find("<tr><td>255</td><td>-</td><td>-</td><td>-</td></tr></table></body>"),
              std::string::npos);

    updateArpTable(state.arp, "10.0.0.1", "00:11:22:33:44:55");
    updateArpTable(state.arp, "10.0.0.2", "00:11:22:33:44:66");
    updateArpTable(state.arp, "10.0.0.1", "00:11:22:33:44:55");
    const PreviewPage arp = buildPreviewPage(PreviewTab::Arp, state);
    EXPECT_NE(arp.html.find("<tr><td>2</td><td>00:11:22:33:44:55</td><td>10.0.0.1</td><td></td></tr>"
                            "<tr><td>1</td><td>00:11:22:33:44:66</td><td>10.0.0.2</td><td></td></tr></table>"),
              std::string::npos);

    const std::uint8_t frame[60] = {};
    state.packets.append(PacketTime{}, frame, {"t", "s", "d", "60", "ty", "in", "msg"});
    const PreviewPage alerts = buildPreviewPage(PreviewTab::Alerts, state);
    EXPECT_NE(alerts.html.find("<tr><td>t</td><td>s</td><td>d</td><td>60</td><td>ty</td><td>in</td><td>msg</td></tr>"
                               "</table></body>"),
              std::string::npos);
}

// Rows of the counters tab whose four cells make rows of exactly `rowBytes` bytes.
Table rowsOf(std::size_t count, std::size_t rowBytes) {
    const std::size_t fixed = std::string("<tr><td></td><td></td><td></td><td></td></tr>").size();
    return Table(count, {std::string(rowBytes - fixed, 'x'), "", "", ""});
}

TEST(PreviewPage, APageThatWouldPass64000BytesIsCutAtARowWithANotice) {
    const std::size_t head = pageOf(PreviewTab::Counters, {}).html.size() - std::string("</table></body>").size();
    const std::size_t room = kPreviewPageMax - head - std::string("</table></body>").size();
    const std::size_t rowBytes = 160;  // a row of 115 characters in its first cell
    struct Case {
        std::size_t rows, extraBytes;  // the last row carries extraBytes more
        bool cut;
    } cases[] = {
        {room / rowBytes, room % rowBytes, false},      // fills the page to the last byte
        {room / rowBytes, room % rowBytes + 1, true},   // one byte too many
        {room / rowBytes + 1, 0, true},                 // a whole row too many
        {65001, 0, true},
    };
    for (const Case& c : cases) {
        Table rows = rowsOf(c.rows, rowBytes);
        rows.back()[1] = std::string(c.extraBytes, 'y');
        const PreviewPage page = pageOf(PreviewTab::Counters, rows);
        EXPECT_LE(page.html.size(), kPreviewPageMax) << c.rows;
        EXPECT_EQ(page.cut(), c.cut) << c.rows;
        EXPECT_EQ(page.rowCount, c.rows);
        EXPECT_EQ(countOf(page.html, "<tr>") - 1, page.rowsShown) << c.rows;
        const std::string end = c.cut ? "</tr></table>" + previewCutNotice(page.rowsShown, c.rows) + "</body>"
                                      : std::string("</tr></table></body>");
        EXPECT_EQ(page.html.substr(page.html.size() - end.size()), end) << c.rows;
        if (!c.cut) {
            EXPECT_EQ(page.html.size(), kPreviewPageMax);
        } else {
            // A cut page still uses the room it has: one more row would not have fitted.
            EXPECT_GT(page.html.size() + rowBytes + c.extraBytes, kPreviewPageMax) << c.rows;
        }
    }
    EXPECT_EQ(previewCutNotice(390, 65001),
              "<p><b>The table was cut after 390 of 65001 rows: a preview page holds at most 64000 bytes.</b></p>");
}

}  // namespace
}  // namespace corvane

// corvane-cli print and decode --pdf: the text print of the packet list, the preview tables and
// the decoded page as PDF files, read back with pdfinfo and pdftotext.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../pdf_text_support.h"
#include "cli_child.h"

namespace {

using corvane::testing::havePoppler;
using corvane::testing::pdfPageLines;
using corvane::testing::holdsTheHeadings;
using corvane::testing::textPrintPage;
using corvane::testing::TextPrintPage;
using corvane::testing::pdfPages;
using corvane::testing::readFile;
using corvane::testing::shellStatus;
using corvane::testing::TempDir;

// The exit status of one finished run, with everything it wrote to stdout and stderr.
struct CliResult {
    int rc;
    std::string out, err;
};

// Runs corvane-cli with no display at all and a platform that would need one: PDF output must
// not depend on either.
CliResult cli(const TempDir& dir, const std::string& args) {
    // Every call reuses these two files in the test's directory. The shell truncates them on each
    // run and their contents are copied into the result, so an earlier CliResult stays valid after
    // the next call.
    const std::string out = dir.file("stdout"), err = dir.file("stderr");
    const int rc = shellStatus("env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb CORVANE_HOME='" + dir.path +
                               "' '" + CORVANE_CLI_PATH + "' " + args + " >'" + out + "' 2>'" + err + "'");
    return {rc, readFile(out), readFile(err)};
}

// Splits a listed row at its tabs. Empty cells between tabs are kept, so "a\t\tb" gives three
// cells, but an empty cell after a final tab is dropped.
std::vector<std::string> cellsOf(const std::string& line) {
    std::vector<std::string> cells;
    std::istringstream in(line);
    for (std::string cell; std::getline(in, cell, '\t');) cells.push_back(cell);
    return cells;
}

const std::string kSample = std::string(CORVANE_SOURCE_DIR) + "/samples/office.crv";

// GTEST_SKIP in SetUp keeps the test body from running, so without the poppler tools these tests
// are skipped rather than failed. Each test gets its own directory, so file names may repeat
// between tests.
struct PrintCli : ::testing::Test {
    void SetUp() override {
        if (!havePoppler()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are needed";
    }
    TempDir dir{"cvprint"};
};

TEST_F(PrintCli, TextPrintHas42RowsAPageUnderTheTitleAndHeadingsWithItsPageNumber) {
    // The page count is frames / 42 + 1 and the last page holds frames % 42 rows. A full page is
    // therefore followed by one without rows: 42 frames give 2 pages with 0 rows on the last, and
    // 85 give 3 pages with 1.
    struct Case {
        int frames, pages, lastPageRows;
    } cases[] = {{0, 1, 0}, {42, 2, 0}, {43, 2, 1}, {85, 3, 1}};
    for (const Case& c : cases) {
        const std::string crv = dir.file("g" + std::to_string(c.frames) + ".crv");
        const std::string pdf = dir.file("g" + std::to_string(c.frames) + ".pdf");
        ASSERT_EQ(cli(dir, "generate '" + crv + "' -n " + std::to_string(c.frames)).rc, 0);
        const CliResult listed = cli(dir, "list '" + crv + "'");
        const CliResult printed = cli(dir, "print '" + crv + "' --pdf '" + pdf + "'");
        ASSERT_EQ(printed.rc, 0) << printed.err;
        EXPECT_EQ(printed.out, "");
        EXPECT_EQ(pdfPages(pdf), c.pages) << c.frames;
        const auto pages = pdfPageLines(pdf);
        // The expected footer and row counts below depend on this page count, so a mismatch ends
        // the test here.
        ASSERT_EQ(pages.size(), static_cast<std::size_t>(c.pages)) << c.frames;
        for (std::size_t p = 0; p < pages.size(); ++p) {
            const TextPrintPage page = textPrintPage(pages[p]);
            EXPECT_EQ(page.title, "Corvane Session") << c.frames << " page " << p;
            EXPECT_TRUE(holdsTheHeadings(page.headings)) << page.headings;
            EXPECT_EQ(page.footer, "Page " + std::to_string(p + 1) + " of " + std::to_string(c.pages));
            // Every page before the last must be full. Writing p + 1 < size avoids subtracting
            // from an unsigned size.
            const std::size_t rows = p + 1 < pages.size() ? 42 : c.lastPageRows;
            EXPECT_EQ(page.rows.size(), rows) << c.frames << " page " << p;
        }
        EXPECT_EQ(listed.out.empty(), c.frames == 0);
    }
}

TEST_F(PrintCli, TextPrintShowsSixColumnsOfEveryRowInOrder) {
    // Every frame is listed with a rule message, which the print leaves out.
    const std::string rules = dir.write("rules.txt",
                                        "alert tcp any any -> any any (msg:\"tcp seen\";)\n"
                                        "alert udp any any -> any any (msg:\"udp seen\";)\n"
                                        "alert icmp any any -> any any (msg:\"icmp seen\";)\n");
    // Both print and list get these same options, so the listing is a row-for-row reference for
    // the PDF.
    const std::string options = " --filter --rules '" + rules + "'";
    const std::string pdf = dir.file("office.pdf");
    ASSERT_EQ(cli(dir, "print '" + kSample + "' --pdf '" + pdf + "'" + options).rc, 0);
    std::istringstream listed(cli(dir, "list '" + kSample + "'" + options).out);
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(listed, line);) rows.push_back(cellsOf(line));
    // More than 42 rows means at least two pages, so the order is also checked across a page
    // break.
    ASSERT_GT(rows.size(), 42u);
    // The same page rule as in the test above: 100 rows, for example, would give 100 / 42 + 1 = 3
    // pages.
    const std::size_t pageCount = rows.size() / 42 + 1;
    EXPECT_EQ(pdfPages(pdf), static_cast<int>(pageCount));
    const auto pages = pdfPageLines(pdf);
    ASSERT_EQ(pages.size(), pageCount);
    // Runs on across pages and is never reset, so it is the index of the listed row that the next
    // printed line must match.
    std::size_t row = 0;
    for (const auto& lines : pages) {
        const TextPrintPage page = textPrintPage(lines);
        for (std::size_t l = 0; l < page.rows.size(); ++l, ++row) {
            // Guards the indexing below if the PDF holds more rows than the listing.
            ASSERT_LT(row, rows.size());
            const std::string& line = page.rows[l];
            // Each cell of the six printed columns appears whole on the row's line, left to
            // right, apart from the cell before it (no column runs into the next).
            std::size_t at = 0;
            for (int c = 0; c < 6; ++c) {
                const std::string& cell = rows[row][c];
                // Searching from the end of the cell before makes two equal neighbouring cells,
                // such as the same address twice, match at two separate places.
                const std::size_t found = line.find(cell, at);
                ASSERT_NE(found, std::string::npos) << "row " << row << " column " << c << ": " << line;
                if (c > 0) {
                    EXPECT_EQ(line[found - 1], ' ') << "row " << row << " column " << c << ": " << line;
                }
                at = found + cell.size();
            }
            // The rule message (column 6) is not printed.
            ASSERT_EQ(rows[row].size(), 7u);
            // All three rule messages end in " seen", so this one search covers whichever rule
            // matched the row.
            EXPECT_EQ(line.find(" seen"), std::string::npos) << line;
        }
    }
    // The loop only checks the lines that were printed; this catches rows missing from the end.
    EXPECT_EQ(row, rows.size());
}

TEST_F(PrintCli, PreviewTablesOfEachTab) {
    struct Case {
        const char* table;
        std::vector<std::string> lines;  // lines that appear in this order
    } cases[] = {
        {"alerts", {"Alert List", "Time Stamp", "IDS Message", "09:00:00:002"}},
        {"counters", {"Counters List", "Counter ID", "Total Bytes", "arp traffic", "255"}},
        {"arp", {"ARP Table", "Count", "Ethernet Adapter Info"}},
    };
    for (const Case& c : cases) {
        const std::string pdf = dir.file(std::string(c.table) + ".pdf");
        const CliResult r =
            cli(dir, "print '" + kSample + "' --filter --table " + c.table + " --preview --pdf '" + pdf + "'");
        ASSERT_EQ(r.rc, 0) << r.err;
        // With -layout the text keeps its place on the page, so the headings and cells come out in
        // reading order. The file t is rewritten for each table.
        shellStatus("pdftotext -layout '" + pdf + "' '" + dir.file("t") + "'");
        const std::string text = readFile(dir.file("t"));
        std::size_t at = 0;
        for (const std::string& line : c.lines) {
            const std::size_t found = text.find(line, at);
            EXPECT_NE(found, std::string::npos) << c.table << ": " << line;
            // After a miss the position stays where it was. Taking npos as the next start would
            // make every later string fail too and hide which one was missing.
            if (found != std::string::npos) at = found;
        }
        // These tables must fit the preview whole; the next test covers the notice printed when
        // one does not.
        EXPECT_EQ(text.find("The table was cut"), std::string::npos) << c.table;
    }
}

TEST_F(PrintCli, ALongPreviewEndsWithTheLineThatSaysItWasCut) {
    const std::string crv = dir.file("long.crv"), pdf = dir.file("long.pdf");
    // With 2000 rows, the 64000-byte limit is passed as soon as a row takes more than 32 bytes on
    // average.
    ASSERT_EQ(cli(dir, "generate '" + crv + "' -n 2000").rc, 0);
    ASSERT_EQ(cli(dir, "print '" + crv + "' --preview --pdf '" + pdf + "'").rc, 0);
    const auto pages = pdfPageLines(pdf);
    // Calling back() on an empty vector is undefined, so this has to stop the test first.
    ASSERT_FALSE(pages.empty());
    const std::string last = pages.back().back();
    // The number of rows kept stands between the two fragments checked here and is left open, so a
    // change in row width does not break the test.
    EXPECT_NE(last.find("The table was cut after "), std::string::npos) << last;
    EXPECT_NE(last.find(" of 2000 rows: a preview page holds at most 64000 bytes."), std::string::npos) << last;
}

TEST_F(PrintCli, CountersPreviewShowsTheCounterRulesWithTheFilterOff) {
    // As in the Counters tab at start-up: the rules are parsed, so the labels show though nothing
    // was counted.
    const std::string pdf = dir.file("counters.pdf");
    // Unlike the counters case of PreviewTablesOfEachTab, this run has no --filter.
    const CliResult r = cli(dir, "print '" + kSample + "' --table counters --preview --pdf '" + pdf + "'");
    ASSERT_EQ(r.rc, 0) << r.err;
    shellStatus("pdftotext -layout '" + pdf + "' '" + dir.file("t") + "'");
    EXPECT_NE(readFile(dir.file("t")).find("arp traffic"), std::string::npos);
}

TEST_F(PrintCli, DecodedPageAsPdf) {
    const std::string pdf = dir.file("frame.pdf");
    const CliResult r = cli(dir, "decode '" + kSample + "' --index 0 --pdf '" + pdf + "'");
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(pdfPages(pdf), 1);
    shellStatus("pdftotext -layout '" + pdf + "' '" + dir.file("t") + "'");
    const std::string text = readFile(dir.file("t"));
    // The headers are expected in the order they nest in the frame. The decoded hour has no
    // leading zero here, while the alerts preview shows the same time as 09:00:00:002.
    const std::string parts[] = {"Packet Timestamp: 9:00:00:002", "Ethernet_II Frame Header", "IP Header",
                                 "TCP Header"};
    std::size_t at = 0;
    for (const std::string& part : parts) {
        const std::size_t found = text.find(part, at);
        // A miss ends the test here, because the next search would otherwise start from npos.
        ASSERT_NE(found, std::string::npos) << part << "\n" << text;
        at = found;
    }
}

// Status 2 stands for arguments that are missing, unknown or in conflict; status 1 for well-formed
// commands that fail on their data, such as an unreadable capture, an unwritable PDF path or an
// index past the last frame.
TEST_F(PrintCli, UsageAndFailures) {
    struct Case {
        std::string args;
        int rc;
        const char* err;
    } cases[] = {
        {"print '" + kSample + "'", 2, "--pdf"},
        {"print '" + kSample + "' --table counters --pdf x.pdf", 2, "--preview"},
        {"print '" + kSample + "' --table nosuch --preview --pdf x.pdf", 2, "--table"},
        {"print /nonexistent/x.crv --pdf '" + dir.file("x.pdf") + "'", 1, "/nonexistent/x.crv"},
        {"print '" + kSample + "' --pdf /nonexistent/dir/x.pdf", 1, "cannot write /nonexistent/dir/x.pdf"},
        {"decode '" + kSample + "' --pdf", 2, "--pdf"},
        {"decode '" + kSample + "' --hex --pdf x.pdf", 2, "choose one"},
        {"decode '" + kSample + "' --index 500 --pdf '" + dir.file("y.pdf") + "'", 1, "past the end"},
        {"decode '" + kSample + "' --pdf /nonexistent/dir/y.pdf", 1, "cannot write /nonexistent/dir/y.pdf"},
    };
    for (const Case& c : cases) {
        const CliResult r = cli(dir, c.args);
        EXPECT_EQ(r.rc, c.rc) << c.args << "\n" << r.err;
        // Only a telling fragment of the message is compared, such as the option or path at fault,
        // so the wording around it may change.
        EXPECT_NE(r.err.find(c.err), std::string::npos) << c.args << "\n" << r.err;
    }
}

}  // namespace

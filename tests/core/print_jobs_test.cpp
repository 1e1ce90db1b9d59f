// The page loops of the text print and the HTML print over a recording target: what each page
// holds, the failures of the device, and Cancel.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "print/html_print_job.h"
#include "print/text_print_job.h"

namespace corvane {
namespace {

// Records the calls of a job as lines of text; fails the calls it is told to.
template <class Base>
struct Recorder : Base {
    std::vector<std::string> calls;
    bool failDocument = false;
    std::set<int> failStart, failEnd;  // pages (from 0) whose start or end fails
    int pageStarts = 0;
    int width() const override { return 4800; }
    int height() const override { return 6600; }
    bool startDocument(std::string_view name) override {
        calls.push_back("doc " + std::string(name));
        return !failDocument;
    }
    bool startPage() override {
        calls.push_back("page");
        return !failStart.count(pageStarts++);
    }
    bool endPage() override {
        calls.push_back("end page");
        return !failEnd.count(pageStarts - 1);
    }
    void endDocument() override { calls.push_back("end doc"); }
    void abortDocument() override { calls.push_back("abort doc"); }
};

// Measures every character half as wide as the font is high.
struct TextRecorder : Recorder<TextPrintTarget> {
    int fontHeight = 0;
    void setFont(const PrintFont& f) override {
        fontHeight = f.height;
        calls.push_back("font " + std::string(f.family) + " " + std::to_string(f.weight) + " " +
                        std::to_string(f.height));
    }
    int textWidth(std::string_view text) override { return static_cast<int>(text.size()) * (fontHeight / 2); }
    void drawLine(int x0, int y0, int x1, int y1) override {
        calls.push_back("line " + std::to_string(x0) + "," + std::to_string(y0) + " " + std::to_string(x1) + "," +
                        std::to_string(y1));
    }
    void drawText(int x, int top, std::string_view text, int right) override {
        calls.push_back("text " + std::to_string(x) + "," + std::to_string(top) + " " + std::string(text) +
                        (right ? " <" + std::to_string(right) : ""));
    }
};

struct HtmlRecorder : Recorder<HtmlPrintTarget> {
    bool refuseHtml = false;
    int pages = 3;
    std::set<int> failPrint;
    bool setHtml(std::string_view html) override {
        calls.push_back("html " + std::string(html));
        return !refuseHtml;
    }
    int layOut(const PrintPageRect& r) override {
        calls.push_back("layout " + std::to_string(r.left) + "," + std::to_string(r.top) + " " +
                        std::to_string(r.right) + "," + std::to_string(r.bottom));
        return pages;
    }
    bool printPage(int index, const PrintPageRect&) override {
        calls.push_back("print " + std::to_string(index));
        return !failPrint.count(index);
    }
};

// A job over rows whose cells read "r<row>c<column>"; status texts are recorded with the calls.
template <class Rec>
PrintControl controlFor(Rec& rec, std::atomic<int>& abortFlag, std::string abortAt = {}) {
    return {&abortFlag, [&rec, &abortFlag, abortAt](const std::string& text) {
                rec.calls.push_back("status " + text);
                if (text == abortAt) abortFlag = 1;
            }};
}

// abortAt names the status text, or "fetch <first row>" for the reading of a page's rows, at which
// Cancel comes.
TextPrintJob textJob(TextRecorder& rec, std::atomic<int>& abortFlag, std::size_t rows, std::string abortAt = {}) {
    TextPrintJob job;
    job.rows = rows;
    job.fetch = [&rec, &abortFlag, abortAt](std::size_t first, std::size_t count, std::vector<PrintRow>& out) {
        rec.calls.push_back("fetch " + std::to_string(first));
        if (abortAt == "fetch " + std::to_string(first)) {
            abortFlag = 1;
            return;  // the rows never arrive
        }
        for (std::size_t r = first; r < first + count; ++r) {
            PrintRow row;
            for (int c = 0; c < kPrintedColumns; ++c) row[c] = std::string("r").append(std::to_string(r)).append("c").append(std::to_string(c));
            out.push_back(row);
        }
    };
    job.control = controlFor(rec, abortFlag, abortAt);
    return job;
}

std::size_t countOf(const std::vector<std::string>& calls, std::string_view prefix) {
    std::size_t n = 0;
    for (const auto& c : calls) n += c.compare(0, prefix.size(), prefix) == 0;
    return n;
}

TEST(TextPrintJob, PagesHoldTheTitleHeadingsRowsAndPageNumber) {
    TextRecorder rec;
    std::atomic<int> abortFlag{0};
    const PrintResult result = runTextPrint(rec, textJob(rec, abortFlag, 43));
    EXPECT_EQ(result.outcome, PrintOutcome::Done);
    EXPECT_EQ(result.pageCount, 2);
    EXPECT_EQ(result.pagesPrinted, 2);
    // The widest typical texts (a hardware address, "ethernet_II frame": 3886 pixels at 117) do
    // not fit beside each other in 3180: the rows get a font of 95. Columns then take the widths
    // of their headings and cells at 95 (47 pixels a character): 423, 282, 517, 235 and 235.
    const std::vector<std::string> head = {
        "doc Print1: Printing", "fetch 0", "page", "status Printing page 1 of 2 ...",
        "font Arial 700 117", "font Arial 400 117", "font Arial 700 95", "font Arial 400 95",
        "line 0,342 4800,342", "font Arial 700 274", "text 5,1 Corvane Session", "font Arial 700 95",
        "text 120,411 Timestamp <573", "text 603,411 Source <915", "text 945,411 Destination <1492",
        "text 1522,411 Size <1787", "text 1817,411 Type <2082", "text 2112,411 Info <4800", "font Arial 400 95",
        "text 120,548 r0c0 <573", "text 603,548 r0c1 <915", "text 945,548 r0c2 <1492", "text 1522,548 r0c3 <1787",
        "text 1817,548 r0c4 <2082", "text 2112,548 r0c5 <4800", "text 120,685 r1c0 <573"};
    ASSERT_GE(rec.calls.size(), head.size());
    EXPECT_EQ(std::vector<std::string>(rec.calls.begin(), rec.calls.begin() + head.size()), head);
    // Every page has its headings and "Page N of M" centred at its foot.
    const std::vector<std::string> tail = {
        "text 2112,6165 r41c5 <4800", "text 2141,6439 Page 1 of 2", "end page", "fetch 42", "page",
        "status Printing page 2 of 2 ...", "font Arial 400 95", "line 0,342 4800,342", "font Arial 700 274",
        "text 5,1 Corvane Session", "font Arial 700 95", "text 120,411 Timestamp <573", "text 603,411 Source <915",
        "text 945,411 Destination <1492", "text 1522,411 Size <1787", "text 1817,411 Type <2082",
        "text 2112,411 Info <4800", "font Arial 400 95", "text 120,548 r42c0 <573", "text 603,548 r42c1 <915",
        "text 945,548 r42c2 <1492", "text 1522,548 r42c3 <1787", "text 1817,548 r42c4 <2082",
        "text 2112,548 r42c5 <4800", "text 2141,6439 Page 2 of 2", "end page", "end doc"};
    EXPECT_EQ(std::vector<std::string>(rec.calls.end() - tail.size(), rec.calls.end()), tail);
    EXPECT_EQ(countOf(rec.calls, "text "), 2 * 8 + 43 * 6u);
}

TEST(TextPrintJob, AWiderCellOnALaterPageWidensItsColumnFromThere) {
    TextRecorder rec;
    std::atomic<int> abortFlag{0};
    TextPrintJob job = textJob(rec, abortFlag, 50);
    const PrintRowFetch plain = job.fetch;
    job.fetch = [plain](std::size_t first, std::size_t count, std::vector<PrintRow>& out) {
        plain(first, count, out);
        if (first == 42) out[0][1] = "00:0C:29:5F:37:02";  // 17 characters: 799 pixels at 95
    };
    runTextPrint(rec, job);
    EXPECT_EQ(countOf(rec.calls, "text 945,411 Destination"), 1u);   // page 1
    EXPECT_EQ(countOf(rec.calls, "text 1462,411 Destination"), 1u);  // page 2: 603 + 799 + 60
    EXPECT_EQ(countOf(rec.calls, "text 603,548 00:0C:29:5F:37:02 <1432"), 1u);
}

TEST(TextPrintJob, ListsOfNoRowsAndOfFullPages) {
    for (std::size_t rows : {0, 42}) {
        TextRecorder rec;
        std::atomic<int> abortFlag{0};
        const PrintResult result = runTextPrint(rec, textJob(rec, abortFlag, rows));
        EXPECT_EQ(result.pagesPrinted, rows ? 2 : 1);
        EXPECT_EQ(countOf(rec.calls, "text 5,1 Corvane Session"), rows ? 2u : 1u);
        EXPECT_EQ(countOf(rec.calls, "text 120,411 Timestamp"), rows ? 2u : 1u);
        EXPECT_EQ(countOf(rec.calls, "text "), rows * 6 + (rows ? 2 : 1) * 8);
        EXPECT_EQ(rec.calls.back(), "end doc");
    }
}

TEST(TextPrintJob, DeviceFailuresAndCancel) {
    struct Case {
        const char* name;
        bool failDocument;
        std::set<int> failStart, failEnd;
        std::string abortAt;
        PrintOutcome outcome;
        int printed;
        const char* last;
    } cases[] = {
        {"document refused", true, {}, {}, "", PrintOutcome::NotStarted, 0, "doc Print1: Printing"},
        {"page 2 not started is skipped", false, {1}, {}, "", PrintOutcome::Done, 2, "end doc"},
        {"page 2 not ended stops", false, {}, {1}, "", PrintOutcome::Stopped, 1, "end doc"},
        {"cancel on page 2 stops after it", false, {}, {}, "Printing page 2 of 3 ...", PrintOutcome::Aborted, 2,
         "abort doc"},
        {"cancel on the last page", false, {}, {}, "Printing page 3 of 3 ...", PrintOutcome::Done, 3, "end doc"},
        {"cancel while page 3's rows are read", false, {}, {}, "fetch 84", PrintOutcome::Aborted, 2, "abort doc"},
    };
    for (const Case& c : cases) {
        TextRecorder rec;
        rec.failDocument = c.failDocument;
        rec.failStart = c.failStart;
        rec.failEnd = c.failEnd;
        std::atomic<int> abortFlag{0};
        const PrintResult result = runTextPrint(rec, textJob(rec, abortFlag, 100, c.abortAt));
        EXPECT_EQ(result.outcome, c.outcome) << c.name;
        EXPECT_EQ(result.pagesPrinted, c.printed) << c.name;
        EXPECT_EQ(countOf(rec.calls, "end page"), static_cast<std::size_t>(c.printed + !c.failEnd.empty())) << c.name;
        EXPECT_EQ(rec.calls.back(), c.last) << c.name;
        // Every page begun was ended, or ended the job.
        EXPECT_EQ(countOf(rec.calls, "page"), countOf(rec.calls, "end page") + c.failStart.size()) << c.name;
    }
}

TEST(HtmlPrintJob, PagesGoOutInTheRectangleWithTheirStatus) {
    HtmlRecorder rec;
    std::atomic<int> abortFlag{0};
    const PrintResult result = runHtmlPrint(rec, {"<p>x</p>", controlFor(rec, abortFlag)});
    EXPECT_EQ(result.outcome, PrintOutcome::Done);
    EXPECT_EQ(result.pagesPrinted, 3);
    EXPECT_EQ(rec.calls, (std::vector<std::string>{
                             "doc Corvane output", "html <p>x</p>", "layout 20,20 4760,6560",
                             "page", "status Printing page 1 of 3...", "print 0", "end page",
                             "page", "status Printing page 2 of 3...", "print 1", "end page",
                             "page", "status Printing page 3 of 3...", "print 2", "end page", "end doc"}));
}

TEST(HtmlPrintJob, DeviceFailuresAndCancel) {
    struct Case {
        const char* name;
        bool failDocument, refuseHtml;
        std::set<int> failStart, failPrint, failEnd;
        std::string abortAt;
        PrintOutcome outcome;
        int printed;
        const char* last;
    } cases[] = {
        {"document refused", true, false, {}, {}, {}, "", PrintOutcome::NotStarted, 0, "doc Corvane output"},
        {"text refused", false, true, {}, {}, {}, "", PrintOutcome::NotStarted, 0, "end doc"},
        {"page 2 not started stops", false, false, {1}, {}, {}, "", PrintOutcome::Stopped, 1, "end doc"},
        {"page 2 not printed stops", false, false, {}, {1}, {}, "", PrintOutcome::Stopped, 1, "end doc"},
        {"page 2 not ended stops", false, false, {}, {}, {1}, "", PrintOutcome::Stopped, 1, "end doc"},
        {"cancel on page 1", false, false, {}, {}, {}, "Printing page 1 of 3...", PrintOutcome::Aborted, 1,
         "abort doc"},
    };
    for (const Case& c : cases) {
        HtmlRecorder rec;
        rec.failDocument = c.failDocument;
        rec.refuseHtml = c.refuseHtml;
        rec.failStart = c.failStart;
        rec.failPrint = c.failPrint;
        rec.failEnd = c.failEnd;
        std::atomic<int> abortFlag{0};
        const PrintResult result = runHtmlPrint(rec, {"<p>x</p>", controlFor(rec, abortFlag, c.abortAt)});
        EXPECT_EQ(result.outcome, c.outcome) << c.name;
        EXPECT_EQ(result.pagesPrinted, c.printed) << c.name;
        EXPECT_EQ(rec.calls.back(), c.last) << c.name;
    }
}

}  // namespace
}  // namespace corvane

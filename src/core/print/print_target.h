#pragma once
// What a print job prints on: a printer, a PDF file, or a test's recorder. The job drives the
// document and its pages; the target turns them into device calls. Coordinates are device pixels
// of the printable area.
#include <atomic>
#include <functional>
#include <string>
#include <string_view>

#include "print/text_print_layout.h"

namespace corvane {

class PrintTarget {
public:
    virtual ~PrintTarget() = default;
    // Printable size in device pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual bool startDocument(std::string_view name) = 0;
    virtual bool startPage() = 0;
    virtual bool endPage() = 0;
    virtual void endDocument() = 0;
    // Abandons the document as far as the device allows.
    virtual void abortDocument() = 0;
};

class TextPrintTarget : public PrintTarget {
public:
    virtual void setFont(const PrintFont& font) = 0;
    virtual void drawLine(int x0, int y0, int x1, int y1) = 0;
    // Draws text with the top of its line at top. With right > x the text must end before right:
    // a wider text is drawn condensed, and cut at right when even that is not enough.
    virtual void drawText(int x, int top, std::string_view text, int right = 0) = 0;
    // The width the text takes in the current font, in device pixels; 0 when the target cannot
    // measure (the columns then keep their fixed places).
    virtual int textWidth(std::string_view text) {
        (void)text;
        return 0;
    }
};

class HtmlPrintTarget : public PrintTarget {
public:
    // False when the text cannot be taken; then nothing is printed.
    virtual bool setHtml(std::string_view html) = 0;
    // Lays the text out in pages of the rectangle's size; returns the page count.
    virtual int layOut(const PrintPageRect& rect) = 0;
    // Prints page index (from 0) into the rectangle; false ends the job.
    virtual bool printPage(int index, const PrintPageRect& rect) = 0;
};

// How a job ended.
enum class PrintOutcome {
    Done,        // every page went out (a text-print page that could not be started is skipped)
    NotStarted,  // the document could not be started, or the HTML text was refused
    Stopped,     // a page could not be started (HTML print), ended or printed
    Aborted,     // the abort flag was set; the job stopped at a page boundary
};

struct PrintResult {
    PrintOutcome outcome = PrintOutcome::NotStarted;
    int pageCount = 0;     // pages the job set out to print
    int pagesPrinted = 0;  // pages started and ended
};

// The shared parts of a job: the flag that Cancel sets (nonzero: abandon), and where the
// page texts ("Printing page %d of %d ...") go. Either may be left empty.
struct PrintControl {
    const std::atomic<int>* abortFlag = nullptr;
    std::function<void(const std::string&)> status;
    bool aborted() const { return abortFlag && abortFlag->load() != 0; }
};

}  // namespace corvane

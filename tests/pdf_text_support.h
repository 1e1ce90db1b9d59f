#pragma once
// PDF files read back with pdfinfo and pdftotext (poppler-utils), for the CLI and GUI print
// tests. Qt-free; the scratch output of each tool is written next to the PDF.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace corvane::testing {

// The exit status of a shell command, or -1 when it did not exit normally.
inline int shellStatus(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline bool havePoppler() { return shellStatus("pdfinfo -v >/dev/null 2>&1 && pdftotext -v >/dev/null 2>&1") == 0; }

namespace pdf_detail {

inline std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace pdf_detail

// The page count pdfinfo reports, or -1 when it cannot read the file.
inline int pdfPages(const std::string& pdf) {
    const std::string info = pdf + ".info";
    if (shellStatus("pdfinfo '" + pdf + "' >'" + info + "' 2>&1") != 0) return -1;
    std::istringstream in(pdf_detail::contents(info));
    for (std::string line; std::getline(in, line);)
        if (line.rfind("Pages:", 0) == 0) return std::stoi(line.substr(6));
    return -1;
}

// The lines of each page of a PDF (pdftotext -layout), in layout order, blank lines left out:
// a piece before a form feed counts only when it holds more than spaces.
inline std::vector<std::vector<std::string>> pdfPageLines(const std::string& pdf) {
    const std::string text = pdf + ".txt";
    shellStatus("pdftotext -layout '" + pdf + "' '" + text + "'");
    std::vector<std::vector<std::string>> pages(1);
    std::istringstream in(pdf_detail::contents(text));
    for (std::string line; std::getline(in, line);) {
        std::size_t feed;
        while ((feed = line.find('\f')) != std::string::npos) {
            if (line.find_first_not_of(' ') < feed) pages.back().push_back(line.substr(0, feed));
            pages.emplace_back();
            line.erase(0, feed + 1);
        }
        if (line.find_first_not_of(' ') != std::string::npos) pages.back().push_back(line);
    }
    if (pages.back().empty()) pages.pop_back();
    return pages;
}

// A page of the packet list's text print as pdftotext lays it out: the title, the line of column
// headings, the rows, and "Page N of M" at the foot (spaces around it dropped).
struct TextPrintPage {
    std::string title, headings, footer;
    std::vector<std::string> rows;
};
inline TextPrintPage textPrintPage(const std::vector<std::string>& lines) {
    TextPrintPage page;
    if (lines.size() < 3) return page;
    page.title = lines.front();
    page.headings = lines[1];
    const std::string& last = lines.back();
    const std::size_t from = last.find_first_not_of(' '), to = last.find_last_not_of(' ');
    page.footer = from == std::string::npos ? std::string() : last.substr(from, to - from + 1);
    page.rows.assign(lines.begin() + 2, lines.end() - 1);
    return page;
}

// The six headings appear on the line, left to right.
inline bool holdsTheHeadings(const std::string& line) {
    std::size_t at = 0;
    for (const char* heading : {"Timestamp", "Source", "Destination", "Size", "Type", "Info"}) {
        at = line.find(heading, at);
        if (at == std::string::npos) return false;
    }
    return true;
}

}  // namespace corvane::testing

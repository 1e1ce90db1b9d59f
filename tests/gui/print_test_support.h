#pragma once
// Helpers of the print tests: PDF files read back with pdfinfo and pdftotext, and answering the
// modal boxes a command opens.
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace corvane::gui::testing {

inline int shellStatus(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline bool havePoppler() { return shellStatus("pdfinfo -v >/dev/null 2>&1 && pdftotext -v >/dev/null 2>&1") == 0; }

inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline int pdfPages(const std::string& pdf) {
    const std::string info = pdf + ".info";
    if (shellStatus("pdfinfo '" + pdf + "' >'" + info + "' 2>&1") != 0) return -1;
    std::istringstream in(readText(info));
    for (std::string line; std::getline(in, line);)
        if (line.rfind("Pages:", 0) == 0) return std::stoi(line.substr(6));
    return -1;
}

// The lines of each page of a PDF (pdftotext -layout), blank lines left out.
inline std::vector<std::vector<std::string>> pdfPageLines(const std::string& pdf) {
    const std::string text = pdf + ".txt";
    shellStatus("pdftotext -layout '" + pdf + "' '" + text + "'");
    std::vector<std::vector<std::string>> pages(1);
    std::istringstream in(readText(text));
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

// Arranges for the next modal dialog to be handed to answer (which must close it); the texts of
// the dialog's labels are collected into seen.
inline void answerNextModal(std::function<void(QWidget*)> answer) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        timer->stop();
        timer->deleteLater();
        answer(modal);
    });
    timer->start();
}

}  // namespace corvane::gui::testing

/*
 * Sends status texts and messages to stderr, holding back those that change with every frame.
 * status() stores such a text in its part's slot, over the one before, and flush() prints the
 * slots still pending. flush() takes mutex_ before figuresLock_, while status() never holds both.
 */
#include "cli/cli_frontend.h"

#include <cstdio>

namespace corvane::cli {

namespace {
// Part 1 is held back only for its running figure: "1500 bytes captured" waits for flush(), while
// "Buffer and Dump session complete!" prints at once.
bool perFrameText(int part, std::string_view text) {
    if (part == 2) return true;
    return part == 1 && text.ends_with(" bytes captured");
}
void printLine(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
}
}  // namespace

void CliFrontEnd::status(int part, std::string_view text) {
    if (!verbose && part >= 0 && part < 3 && perFrameText(part, text)) {
        std::lock_guard lock(figuresLock_);
        latestFigures_[part].assign(text);
        pending_[part] = true;
        return;
    }
    std::lock_guard lock(mutex_);
    printLine(text);
}

void CliFrontEnd::message(std::string_view caption, std::string_view text, MessageIcon icon) {
    std::lock_guard lock(mutex_);
    const char* kind = icon == MessageIcon::Error ? "error" : icon == MessageIcon::Warning ? "warning" : "note";
    std::fprintf(stderr, "%s: %.*s: %.*s\n", kind, static_cast<int>(caption.size()), caption.data(),
                 static_cast<int>(text.size()), text.data());
}

void CliFrontEnd::flush() {
    std::lock_guard lock(mutex_);
    for (int part = 0; part < 3; ++part) {
        std::string figures;
        {
            // Held only for the copy, so a slow stderr does not stall a thread that is storing
            // figures.
            std::lock_guard figuresLock(figuresLock_);
            if (!pending_[part]) continue;
            figures = latestFigures_[part];
            pending_[part] = false;
        }
        printLine(figures);
    }
}

}  // namespace corvane::cli

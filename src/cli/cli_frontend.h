#pragma once
// The CLI's front end: status texts and messages go to stderr, one a line. Texts that change with
// every frame (the packet-list figures and the captured-bytes figure) are kept and only the latest
// is printed, by flush().
#include <mutex>
#include <string>

#include "frontend.h"
#include "util/spin_lock.h"

namespace corvane::cli {

class CliFrontEnd : public FrontEnd {
public:
    void status(int part, std::string_view text) override;
    void message(std::string_view caption, std::string_view text, MessageIcon icon) override;
    // Prints the latest per-frame figures that were not printed yet.
    void flush();
    // When set, every status text is printed as it comes, per-frame figures included.
    bool verbose = false;

private:
    std::mutex mutex_;          // one line at a time on stderr
    SpinLock figuresLock_;      // the per-frame figures, kept on every frame
    std::string latestFigures_[3];
    bool pending_[3] = {};
};

}  // namespace corvane::cli

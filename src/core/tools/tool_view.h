#pragma once
// What the ping and traceroute workers tell their window (or the command-line front end). The
// calls come from the worker's thread and, for traceroute host names, from reverse-lookup
// threads; a window brings them to its own thread. The rows themselves live in the worker's
// ResultList, which the view reads. The calls are made under the worker's lock: a view may read
// the ResultList in them but must not call back into the worker.
#include <cstddef>
#include <string_view>

#include "frontend.h"

namespace corvane {

class ToolView {
public:
    virtual ~ToolView() = default;
    // The start button's caption ("Stop"/"Ping", "Abort"/"Trace Route to Host").
    virtual void caption(std::string_view text) { (void)text; }
    // Status bar part 0 or 1 (the traceroute window has part 0 only).
    virtual void status(int part, std::string_view text) = 0;
    virtual void message(std::string_view caption, std::string_view text, MessageIcon icon) = 0;
    virtual void listCleared() {}
    virtual void rowAdded(std::size_t index) { (void)index; }
    // Text column 1..3 of a row changed (the traceroute's host name).
    virtual void textChanged(std::size_t index, int textColumn) {
        (void)index;
        (void)textColumn;
    }
    // The worker has ended (its last status and caption are out).
    virtual void finished() {}
};

}  // namespace corvane

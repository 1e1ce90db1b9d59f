#pragma once
// Whether the main window's exit sequence runs. A window that refuses its close box while it works
// (a trace that runs) stops its work and closes instead when the program ends, and the clearing
// of the list closes its dialog as soon as it is done.
namespace corvane::gui {

bool programEnding();

// Marks the program as ending for the scope's lifetime.
class ProgramEndingScope {
public:
    ProgramEndingScope();
    ~ProgramEndingScope();
    ProgramEndingScope(const ProgramEndingScope&) = delete;
    ProgramEndingScope& operator=(const ProgramEndingScope&) = delete;
};

}  // namespace corvane::gui

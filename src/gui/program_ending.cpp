#include "gui/program_ending.h"

namespace corvane::gui {

namespace {
int gEndingScopes = 0;  // GUI thread only
}  // namespace

bool programEnding() { return gEndingScopes > 0; }

ProgramEndingScope::ProgramEndingScope() { ++gEndingScopes; }
ProgramEndingScope::~ProgramEndingScope() { --gEndingScopes; }

}  // namespace corvane::gui

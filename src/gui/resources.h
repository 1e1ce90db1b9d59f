#pragma once
// The program's Qt resources (icons, logo) live in the static GUI library, where the linker would
// drop them unless they are registered by hand; call this before the first use (idempotent).
namespace corvane::gui {

void initResources();

}  // namespace corvane::gui

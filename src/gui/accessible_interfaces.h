#pragma once
// The accessible interfaces of the program's own widgets where Qt's defaults say the wrong thing:
// a window built on a plain QWidget (the tool windows, the print preview, the server window)
// reports the role of a window instead of a filler, and a TextPartLabel reports its shown text
// through the text interface and as its value, beside its fixed name.
namespace corvane::gui {

// Installs the factory once; later calls do nothing. GUI thread only.
void installAccessibleInterfaces();

}  // namespace corvane::gui

#pragma once
// The start of the desktop program up to its main window: the adapter (asked for when none is
// set), the process state, the window with its commands, and the import of a file named on the
// command line.
#include <memory>
#include <optional>
#include <string>

#include "gui/adapter_dialog.h"

namespace corvane::gui {

struct GuiContext;
class MainWindow;

// Null when no adapter was set and the user cancelled the adapter dialog (the program ends).
std::unique_ptr<MainWindow> startMainWindow(GuiContext& context, const std::string& configDirectory,
                                            const std::optional<std::string>& fileArgument,
                                            const AdapterSource& adapters = {});

}  // namespace corvane::gui

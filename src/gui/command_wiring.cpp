#include "gui/command_install.h"

namespace corvane::gui {

void wireCommands(GuiContext& context) {
    installMainWindowCommands(context);
    installDecoderCommands(context);
    installRulesCommands(context);
    installFileCommands(context);
    installPrintCommands(context);
}

}  // namespace corvane::gui

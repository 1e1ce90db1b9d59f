#include "gui/command_install.h"

namespace corvane::gui {

void wireCommands(GuiContext& context) {
    installMainWindowCommands(context);
    installDecoderCommands(context);
    installRulesCommands(context);
    installFileCommands(context);
    installPrintCommands(context);
    installToolCommands(context);
    installRemoteCommands(context);
    installResolveCommands(context);
}

}  // namespace corvane::gui

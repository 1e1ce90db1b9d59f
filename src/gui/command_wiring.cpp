#include "gui/command_install.h"

namespace corvane::gui {

void wireCommands(GuiContext& context) {
    installMainWindowCommands(context);
    installDecoderCommands(context);
}

}  // namespace corvane::gui

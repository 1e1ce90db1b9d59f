// The rules commands of the main window: Manage Rules..., Debug and Logging... .
#include "gui/command_ids.h"
#include "gui/command_install.h"
#include "gui/debug_window.h"
#include "gui/logging_options_dialog.h"
#include "gui/main_window.h"
#include "gui/rules_manager.h"

namespace corvane::gui {

void installRulesCommands(GuiContext& ctx) {
    MainWindow* w = ctx.mainWindow;
    w->installCommand(cmd::ManageRules, [w, &ctx] { RulesManagerDialog::run(w, ctx); });
    w->installCommand(cmd::Debug, [w] { DebugWindow::showWindow(w); });
    w->installCommand(cmd::Logging, [w, &ctx] {
        LoggingOptionsDialog dialog(w, ctx);
        dialog.exec();
    });
}

}  // namespace corvane::gui

// The rules commands of the main window: Manage Rules..., Debug and Logging... .
#include "gui/command_actions.h"
#include "gui/debug_window.h"
#include "gui/logging_options_dialog.h"
#include "gui/main_window.h"
#include "gui/rules_manager.h"

namespace corvane::gui {

void createRulesActions(GuiContext& ctx) {
    MainWindow* w = ctx.mainWindow;
    QAction* manageRules =
        addCommand(w, "manage_rules", MainWindow::tr("&Manage Rules..."), [w, &ctx] {
        RulesManagerDialog dialog(w, ctx);
        dialog.exec();
    });
    setToolbarLook(manageRules, "rules", MainWindow::tr("Manage Rules"));
    addCommand(w, "debug", MainWindow::tr("&Debug"), [w] { DebugWindow::showWindow(w); });
    addCommand(w, "logging", MainWindow::tr("Logging..."), [w, &ctx] {
        LoggingOptionsDialog dialog(w, ctx);
        dialog.exec();
    });
}

}  // namespace corvane::gui

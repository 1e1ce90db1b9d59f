// The main window's own commands that open windows: Adapter..., Help Topics and About.
#include <QDesktopServices>
#include <QUrl>

#include "gui/about_dialog.h"
#include "gui/adapter_dialog.h"
#include "gui/command_ids.h"
#include "gui/command_install.h"
#include "gui/gui_frontend.h"
#include "gui/help_page.h"
#include "gui/main_window.h"
#include "settings/settings_store.h"

namespace corvane::gui {

void installMainWindowCommands(GuiContext& ctx) {
    MainWindow* w = ctx.mainWindow;
    w->installCommand(cmd::Adapter, [&ctx, w] {
        // A running capture ends and is not started again; the choice counts from the next Start.
        // The stop is said in the status bar once the capture has ended (so no late row's text
        // covers it), that it is never silent.
        if (w->pauseCaptureForJob()) ctx.frontEnd.status(1, "Capture stopped to change the adapter");
        AdapterDialog::choose(w, ctx);
    });
    w->installCommand(cmd::HelpTopics, [&ctx, w] {
        showHelpTopics(w, ctx.settings, [](const QUrl& url) { return QDesktopServices::openUrl(url); });
    });
    w->installCommand(cmd::About, [w] {
        AboutDialog dialog(w);
        dialog.exec();
    });
}

}  // namespace corvane::gui

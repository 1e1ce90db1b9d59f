// The main window's own commands that open windows: Adapter..., Help Topics and About.
#include <QDesktopServices>
#include <QUrl>

#include "gui/about_dialog.h"
#include "gui/adapter_dialog.h"
#include "gui/command_actions.h"
#include "gui/gui_frontend.h"
#include "gui/help_page.h"
#include "gui/main_window.h"
#include "settings/settings_store.h"

namespace corvane::gui {

void createMainWindowActions(GuiContext& ctx) {
    MainWindow* w = ctx.mainWindow;
    QAction* adapter = addCommand(w, "adapter", MainWindow::tr("Adapter..."), [&ctx, w] {
        // A running capture ends and is not started again; the choice counts from the next Start.
        // The stop is said in the status bar once the capture has ended (so no late row's text
        // covers it), that it is never silent.
        if (w->pauseCaptureForJob()) ctx.frontEnd.status(1, QT_TRANSLATE_NOOP("CoreText", "Capture stopped to change the adapter"));
        AdapterDialog::choose(w, ctx);
    });
    setToolbarLook(adapter, "adapters", MainWindow::tr("Adapters"));
    QAction* helpTopics = addCommand(w, "help_topics", MainWindow::tr("Help &Topics"), [&ctx, w] {
        showHelpTopics(w, ctx.settings, [](const QUrl& url) { return QDesktopServices::openUrl(url); });
    });
    setToolbarLook(helpTopics, "help", MainWindow::tr("Help"));
    addCommand(w, "about", MainWindow::tr("&About"), [w] {
        AboutDialog dialog(w);
        dialog.exec();
    });
}

}  // namespace corvane::gui

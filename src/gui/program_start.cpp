#include "gui/program_start.h"

#include <filesystem>

#include <QCoreApplication>
#include <QTimer>

#include "app/lifecycle.h"
#include "files/session_file.h"
#include "gui/gui_context.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "platform/capture_file_io.h"

namespace corvane::gui {

std::unique_ptr<MainWindow> startMainWindow(GuiContext& ctx, const std::string& configDirectory,
                                            const std::optional<std::string>& fileArgument,
                                            const AdapterSource& adapters) {
    const AdapterSetting setting = readAdapterSetting(ctx.settings);
    ctx.adapter = setting.adapter;
    ctx.adapterDesc = setting.description;
    bool picked = false;
    if (ctx.adapter.empty()) {
        if (AdapterDialog::choose(nullptr, ctx, adapters) == 0) return nullptr;
        picked = !ctx.adapterDesc.empty() && ctx.adapterDesc != setting.description;
    }
    const DataFilePaths paths = dataFilePaths(configDirectory);
    ctx.portsPath = paths.ports;
    ctx.rulesPath = paths.rules;
    std::error_code error;
    const std::string current = std::filesystem::current_path(error).string();
    const StartOutcome start = prepareStateAtStart(ctx.state, ctx.settings, paths, current);

    auto window = std::make_unique<MainWindow>(ctx);
    // A damaged rules file has been moved aside (so it is never written over); the user hears of it
    // once, when the window is up. The next start finds no such file and says nothing.
    if (!start.rulesError.empty()) {
        const QString text = start.rulesSetAside.empty()
                                 ? QCoreApplication::translate("corvane::gui::ProgramStart",
                                                               "The rules file could not be read (%1). The default rules are used; "
                                                               "the file is left as it is.")
                                       .arg(QString::fromStdString(start.rulesError))
                                 : QCoreApplication::translate("corvane::gui::ProgramStart",
                                                               "The rules file could not be read (%1). It was moved to %2 and the "
                                                               "default rules are used.")
                                       .arg(QString::fromStdString(start.rulesError), QString::fromStdString(start.rulesSetAside));
        QTimer::singleShot(0, window.get(), [w = window.get(), text] { showMessage(w, kMainCaption, text, MessageIcon::Warning); });
    }
    // An adapter picked before the window existed names it, as a later pick does.
    if (picked) window->setCaption(QString::fromStdString(ctx.adapterDesc));
    if (fileArgument) {
        AppState& state = ctx.state;
        // Read as Import Data... reads: a session, pcap or pcapng file, by its first bytes.
        window->runJob([&state, path = *fileArgument] {
            std::string error, warnings;
            if (!importCaptureFile(state, path, error, warnings)) state.frontEnd->status(1, error);
            else if (!warnings.empty()) state.frontEnd->status(1, warnings.substr(0, warnings.find('\n')));
        });
    }
    return window;
}

}  // namespace corvane::gui

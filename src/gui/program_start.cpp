#include "gui/program_start.h"

#include <filesystem>

#include "app/lifecycle.h"
#include "files/session_file.h"
#include "gui/command_install.h"
#include "gui/gui_context.h"
#include "gui/main_window.h"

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
    prepareStateAtStart(ctx.state, ctx.settings, paths, current);

    auto window = std::make_unique<MainWindow>(ctx);
    // An adapter picked before the window existed names it, as a later pick does.
    if (picked) window->setCaption(QString::fromStdString(ctx.adapterDesc));
    wireCommands(ctx);
    if (fileArgument) {
        AppState& state = ctx.state;
        window->runJob([&state, path = *fileArgument] { importSession(state, path); });
    }
    return window;
}

}  // namespace corvane::gui

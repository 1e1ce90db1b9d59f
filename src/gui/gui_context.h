#pragma once
// What every window of the desktop program works with: the process state, the settings in memory,
// the capture engine, the front end and the main window.
#include <string>

#include "app_state.h"
#include "platform/capture_engine.h"
#include "settings/settings_store.h"

namespace corvane::gui {

class GuiFrontEnd;
class MainWindow;

struct GuiContext {
    AppState& state;
    SettingsStore& settings;  // Corvane.ini in memory; saved at exit to settingsPath
    std::string settingsPath;
    CaptureEngine& engine;
    GuiFrontEnd& frontEnd;
    MainWindow* mainWindow = nullptr;
    std::string adapter{}, adapterDesc{};  // "Adapter", "Adapter Desc"
    std::string portsPath{}, rulesPath{};  // corvane.ports, corvane.rules in the config directory
};

}  // namespace corvane::gui

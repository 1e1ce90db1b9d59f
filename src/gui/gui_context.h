#pragma once
// What every window of the desktop program works with: the process state, the settings in memory,
// the capture engine, the front end and the main window.
#include <cstdint>
#include <functional>
#include <optional>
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
    // The name service of "Resolve IPs" (an IPv4 address in host order to its name); empty: the
    // system's.
    std::function<std::optional<std::string>(std::uint32_t)> reverseName{};
};

}  // namespace corvane::gui

// corvane: the desktop program. One copy runs per user; it asks for an adapter when none is set,
// then shows the main window until the user exits. Usage: corvane [--start] [FILE.crv]
#include <QApplication>
#include <QIcon>
#include <QTimer>

#include "app_state.h"
#include "gui/gui_context.h"
#include "gui/gui_frontend.h"
#include "gui/main_window.h"
#include "gui/program_start.h"
#include "gui/resources.h"
#include "gui/single_instance.h"
#include "platform/capture_engine.h"
#include "platform/config_dir.h"
#include "platform/huge_page_blocks.h"
#include "platform/leased_file.h"
#include "platform/local_clock.h"
#include "settings/command_line.h"
#include "settings/settings_store.h"

int main(int argc, char** argv) {
    using namespace corvane;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("corvane"));
    gui::initResources();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/corvane.png")));
    QApplication::setQuitOnLastWindowClosed(false);

    ensureConfigDirectory();
    gui::SingleInstance instance(QString::fromStdString(configPath("corvane.socket")));
    if (instance.handOverToRunningCopy()) return 0;

    PacketList::setBlockAllocator(hugePageBlockAllocator());
    setFileBytesMapper(mapLeasedFile);  // imported rows refer to the file's bytes
    AppState state;
    state.clock = localPacketTime;
    const std::string settingsPath = configPath("Corvane.ini");
    SettingsStore settings = loadSettings(settingsPath);
    gui::GuiFrontEnd frontEnd(state);
    CaptureEngine engine(state);
    gui::GuiContext context{state, settings, settingsPath, engine, frontEnd};

    // Qt has taken its own options out of argv by now.
    const auto file = commandLineFileArgument(argc, argv);
    std::unique_ptr<gui::MainWindow> window = gui::startMainWindow(context, configDirectory(), file);
    if (!window) return 0;
    instance.onActivate = [w = window.get()] { w->bringToFront(); };
    // The exit sequence has run (File > Exit, the close box, the end of the session): the program ends.
    QObject::connect(window.get(), &gui::MainWindow::programExited, &app, &QApplication::quit, Qt::QueuedConnection);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, window.get(), [w = window.get()] { w->exitProgram(); });
    window->show();
    // --start presses Start once the window is up (the run script starts on loopback this way).
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]) == "--start") QTimer::singleShot(0, window.get(), [w = window.get()] { w->startCapture(); });
    const int code = app.exec();
    window.reset();
    return code;
}

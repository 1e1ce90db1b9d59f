// corvane: the desktop program. One copy runs per user; it asks for an adapter when none is set,
// then shows the main window until the user exits. Usage: corvane [--start] [FILE.crv]
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>

#include <QApplication>
#include <QSocketNotifier>
#include <QIcon>
#include <QTimer>

#include "app_state.h"
#include "files/output_file.h"
#include "gui/gui_context.h"
#include "gui/gui_frontend.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/program_start.h"
#include "gui/resources.h"
#include "gui/single_instance.h"
#include "gui/translations.h"
#include "platform/system_log.h"
#include "platform/capture_engine.h"
#include "platform/config_dir.h"
#include "platform/exclusive_file.h"
#include "platform/huge_page_blocks.h"
#include "platform/leased_file.h"
#include "platform/local_clock.h"
#include "settings/command_line.h"
#include "settings/settings_store.h"

namespace {

int gSignalPipe[2] = {-1, -1};

extern "C" void onEndSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(gSignalPipe[1], &byte, 1);
}

// SIGTERM and SIGHUP (the end of the user's session, or a plain kill) run the exit sequence on the
// GUI thread, so settings, window positions and the data files are saved as on File > Exit.
void exitOnEndSignals(corvane::gui::MainWindow& window) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, gSignalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
        char byte;
        [[maybe_unused]] const ssize_t n = ::read(gSignalPipe[0], &byte, 1);
        window.exitProgram();
    });
    struct sigaction action {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

// A warning before the main window exists: on stderr, and in a message box for the desktop.
void warnAtStart(const QString& text) {
    std::fprintf(stderr, "corvane: %s\n", qPrintable(text));
    corvane::gui::showMessage(nullptr, corvane::gui::kMainCaption, text, corvane::MessageIcon::Warning);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace corvane;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("corvane"));
    // Before any window or text is made: the texts are translated as they are created.
    gui::installTranslations(QLocale(), gui::programTranslationFolders());
    gui::initResources();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/corvane.png")));
    QApplication::setQuitOnLastWindowClosed(false);

    ensureConfigDirectory();
    gui::SingleInstance instance(configDirectory());
    switch (instance.start()) {
        case gui::SingleInstance::Outcome::HandedOver:
            return 0;
        case gui::SingleInstance::Outcome::NotAnswering:
            warnAtStart(instance.problem() +
                        QCoreApplication::translate("corvane::gui::SingleInstance",
                                                    " Only one copy runs at a time; end the running one first."));
            return 1;
        case gui::SingleInstance::Outcome::First:
            if (!instance.problem().isEmpty()) std::fprintf(stderr, "corvane: %s\n", qPrintable(instance.problem()));
            break;
    }
    if (const std::string warning = configDirectoryWarning(); !warning.empty())
        warnAtStart(QString::fromStdString(warning));

    PacketList::setBlockAllocator(hugePageBlockAllocator());
    setFileBytesMapper(mapLeasedFile);  // imported rows refer to the file's bytes
    setNewFileCreator(createExclusiveFile);  // temporary output files keep the replaced file's permissions
    AppState state;
    state.clock = localPacketTime;
    state.clockAt = localPacketTimeAt;
    installSystemLog(state.log);  // used once Logging Options sends alerts to the system log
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
    // exit(), not quit(): quit() would first ask every window to close and give up if one refused.
    QObject::connect(window.get(), &gui::MainWindow::programExited, &app, [] { QCoreApplication::exit(0); },
                     Qt::QueuedConnection);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, window.get(), [w = window.get()] { w->exitProgram(); });
    exitOnEndSignals(*window);
    window->show();
    // --start presses Start once the window is up (the run script starts on loopback this way).
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]) == "--start") QTimer::singleShot(0, window.get(), [w = window.get()] { w->startCapture(); });
    const int code = app.exec();
    window.reset();
    return code;
}

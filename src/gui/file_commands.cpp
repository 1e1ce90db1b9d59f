// The file commands of the main window: Import Data..., Export Data... and Dump packet list,
// each with its chooser, on a worker thread of its own. Export and dump show the progress window
// with Cancel; all three report in the status bar.
#include <QCoreApplication>
#include <QFile>
#include <memory>

#include "app_state.h"
#include "files/text_dump.h"
#include "gui/command_actions.h"
#include "gui/file_choosers.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/progress_window.h"
#include "platform/capture_file_io.h"

namespace corvane::gui {

namespace {

// The name each command offered last, so the chooser offers it again.
struct ChosenNames {
    QString import, exported, dump;
};

std::string localPath(const QString& name) { return QFile::encodeName(name).toStdString(); }

}  // namespace

void createFileActions(GuiContext& ctx) {
    MainWindow* w = ctx.mainWindow;
    AppState& state = ctx.state;
    auto names = std::make_shared<ChosenNames>();

    addCommand(w, "import_data", MainWindow::tr("&Import Data..."), [w, &state, names] {
        if (!chooseImportFile(w, names->import)) return;
        w->runJob([&state, path = localPath(names->import)] {
            std::string error, warnings;
            // The status bar keeps its short texts; the box says why, whole, as the command
            // line says it.
            if (!importCaptureFile(state, path, error, warnings)) {
                state.frontEnd->message(kMainCaption.toStdString(),
                                        QCoreApplication::translate("corvane::gui::FileCommands", "Error importing data")
                                                .toStdString() +
                                            "\n\n" + error,
                                        MessageIcon::Error);
            } else if (!warnings.empty()) {
                // The latest message part: the first warning.
                state.frontEnd->status(1, warnings.substr(0, warnings.find('\n')));
                state.frontEnd->message(kMainCaption.toStdString(), warnings, MessageIcon::Warning);
            }
        });
    });

    addCommand(w, "export_data", MainWindow::tr("Export Data..."), [w, &state, names] {
        if (!chooseExportFile(w, names->exported)) return;
        const std::string path = localPath(names->exported);
        auto job = std::make_shared<ProgressJob>();
        job->fileName = path;
        // The window is made now, on the GUI thread; the worker keeps its sink alive until it ends.
        auto sink = ProgressWindow::open(w, job);
        const std::size_t rows = state.packets.size();
        w->runJob(
            [w, &state, job, sink, rows] {
                std::string error;
                if (!exportCaptureFile(state, job->fileName, job.get(), error)) {
                    // Why it failed in the latest message part (an extension of none of the kinds, say).
                    if (!error.empty()) state.frontEnd->status(1, error);
                    return;
                }
                if (job->continueFlag.load() == 0) return;
                // The list's rows up to here are kept in a file: no question about them at exit.
                QMetaObject::invokeMethod(w, [w, rows] { w->listSaved(rows); }, Qt::QueuedConnection);
            },
            [job] { job->continueFlag.store(0); });
    });

    addCommand(w, "dump_packet_list", MainWindow::tr("&Dump packet list..."), [w, &state, names] {
        if (!chooseTextDumpFile(w, names->dump)) return;
        auto job = std::make_shared<ProgressJob>();
        job->fileName = localPath(names->dump);
        auto sink = ProgressWindow::open(w, job);
        w->runJob([&state, job, sink] { dumpPacketList(state, *job); }, [job] { job->continueFlag.store(0); });
    });
}

}  // namespace corvane::gui

// The remote capture commands: "Remote Listen..." opens the modal Remote Capture dialog, whose
// download lands in the packet list; "Become server..." opens a Server window, which serves
// captures of the adapter in the settings while it is open.
#include "gui/command_actions.h"
#include "gui/gui_context.h"
#include "gui/main_window.h"
#include "gui/remote_capture_window.h"
#include "gui/server_window.h"
#include "platform/capture_engine.h"

namespace corvane::gui {

namespace {

// The adapter's live capture for one server window. The end of a capture is seen by the server's
// transport as running() going false.
class EngineSource : public net::RemoteCaptureSource {
public:
    explicit EngineSource(GuiContext& ctx) : ctx_(ctx) {}
    bool start() override { return ctx_.engine.startReading(ctx_.adapter); }
    bool running() const override { return ctx_.engine.running(); }
    std::string endFigures() const override { return kernelFiguresText(ctx_.engine.stats()); }

private:
    GuiContext& ctx_;
};

}  // namespace

void createRemoteActions(GuiContext& ctx) {
    MainWindow* main = ctx.mainWindow;
    addCommand(main, "remote_listen", MainWindow::tr("&Remote Listen..."), [&ctx] {
        RemoteCaptureWindow dialog(ctx.state, ctx.settings, ctx.mainWindow);
        dialog.exec();
    });
    addCommand(main, "become_server", MainWindow::tr("&Become server..."), [&ctx] {
        auto* source = new EngineSource(ctx);
        auto* window = new ServerWindow(ctx.state, ctx.settings, ctx.mainWindow, *source);
        // The source outlives the window's transport, which is gone before destroyed() is sent.
        QObject::connect(window, &QObject::destroyed, [source] { delete source; });
        window->show();
    });
}

}  // namespace corvane::gui

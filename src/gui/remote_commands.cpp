// The remote capture commands: "Remote Listen..." opens the modal Remote Capture dialog, whose
// download lands in the packet list; "Become server..." opens a Server window, which serves
// captures of the adapter in the settings while it is open.
#include "gui/command_ids.h"
#include "gui/command_install.h"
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

private:
    GuiContext& ctx_;
};

}  // namespace

void installRemoteCommands(GuiContext& ctx) {
    MainWindow* main = ctx.mainWindow;
    main->installCommand(cmd::RemoteListen, [&ctx] {
        RemoteCaptureWindow dialog(ctx.state, ctx.settings, ctx.mainWindow);
        dialog.exec();
    });
    main->installCommand(cmd::BecomeServer, [&ctx] {
        auto* source = new EngineSource(ctx);
        auto* window = new ServerWindow(ctx.state, ctx.settings, ctx.mainWindow, *source);
        // The source outlives the window's transport, which is gone before destroyed() is sent.
        QObject::connect(window, &QObject::destroyed, [source] { delete source; });
        window->show();
    });
}

}  // namespace corvane::gui

// "Resolve IPs": looks up the packet list's addresses on a thread of its own, with the progress
// window and its own texts. A running capture is paused first (on the GUI thread) and started
// again, with its counters, once the job has ended.
#include <atomic>
#include <memory>

#include "app_state.h"
#include "capture/address_resolution.h"
#include "gui/command_actions.h"
#include "gui/core_texts.h"
#include "gui/gui_context.h"
#include "gui/gui_relay.h"
#include "gui/main_window.h"
#include "gui/progress_window.h"
#include "gui/qt_text.h"
#include "platform/name_service.h"

namespace corvane::gui {

void createResolveActions(GuiContext& ctx) {
    // One resolution at a time; a second command while one runs does nothing.
    auto busy = std::make_shared<std::atomic<bool>>(false);
    addCommand(ctx.mainWindow, "resolve_ips", MainWindow::tr("&Resolve IPs"), [&ctx, busy] {
        if (busy->exchange(true)) return;
        MainWindow* main = ctx.mainWindow;
        const bool wasRunning = main->pauseCaptureForJob();

        auto job = std::make_shared<ProgressJob>();
        ProgressTexts texts;
        texts.heading = coreText(kResolveWaitText);
        texts.figure = [](qint64 done, qint64 total) { return QString::fromStdString(resolveProgressText(done, total)); };
        auto window = ProgressWindow::open(main, job, std::move(texts));

        auto relay = std::make_shared<GuiRelay>(main);
        ResolveHooks hooks;
        hooks.reverse = ctx.reverseName ? ctx.reverseName : [](std::uint32_t address) { return reverseName(address); };
        hooks.pauseCapture = [wasRunning] { return wasRunning; };
        hooks.resumeCapture = [relay, main] { relay->post([main] { main->resumeCapture(); }); };
        // Cancel, and the exit sequence, clear the continue flag: the job ends after the lookup under
        // way, and the exit sequence waits for that.
        main->runJob(
            [&state = ctx.state, job, window, hooks = std::move(hooks), busy] {
                resolveAddresses(state, *job, hooks);
                busy->store(false);
            },
            [job] { job->continueFlag.store(0); });
    });
}

}  // namespace corvane::gui

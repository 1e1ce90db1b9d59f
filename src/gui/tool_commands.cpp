// The network tool commands of the main window and the packet-list pop-up's hand-overs: each
// opens a new tool window beside the main window; a hand-over puts the selected row's Source or
// Destination text into the new window's host box and starts it at once.
#include "gui/command_ids.h"
#include "gui/command_install.h"
#include "gui/gui_context.h"
#include "gui/host_lookup_window.h"
#include "gui/main_window.h"
#include "gui/ping_window.h"
#include "gui/traceroute_window.h"
#include "gui/whois_window.h"
#include "platform/name_service.h"
#include "platform/tool_platform.h"
#include "tools/tool_handover.h"

namespace corvane::gui {

namespace {

// Shows a new tool window; a handed-over text (not null) goes into its host box and starts it.
template <typename Window>
void showTool(Window* window, const QString& handedOver) {
    window->show();
    if (!handedOver.isNull()) window->startWith(handedOver);
}

void openTool(GuiContext& ctx, ToolKind tool, const QString& handedOver = {}) {
    QWidget* owner = ctx.mainWindow;
    switch (tool) {
        case ToolKind::Ping:
            showTool(new PingWindow(ctx.settings, platformToolServices(), owner), handedOver);
            break;
        case ToolKind::TraceRoute:
            showTool(new TracerouteWindow(ctx.settings, platformToolServices(), owner), handedOver);
            break;
        case ToolKind::Whois:
            showTool(new WhoisWindow(ctx.settings, owner), handedOver);
            break;
        case ToolKind::HostLookup:
            showTool(new HostLookupWindow(ctx.settings, lookupHost, owner), handedOver);
            break;
    }
}

}  // namespace

void installToolCommands(GuiContext& ctx) {
    MainWindow* main = ctx.mainWindow;
    main->installCommand(cmd::HostLookup, [&ctx] { openTool(ctx, ToolKind::HostLookup); });
    main->installCommand(cmd::Traceroute, [&ctx] { openTool(ctx, ToolKind::TraceRoute); });
    main->installCommand(cmd::Ping, [&ctx] { openTool(ctx, ToolKind::Ping); });
    main->installCommand(cmd::Whois, [&ctx] { openTool(ctx, ToolKind::Whois); });
    for (int command = kFirstToolHandOver; command <= kLastToolHandOver; ++command) {
        const ToolHandOver handOver = *toolHandOver(command);
        main->installCommand(command, [&ctx, handOver] {
            const auto row = ctx.mainWindow->selectedPacketRow();
            if (!row) return;
            openTool(ctx, handOver.tool, ctx.mainWindow->packetCellText(*row, handOver.column));
        });
    }
}

}  // namespace corvane::gui

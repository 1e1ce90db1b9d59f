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

QWidget* openTool(GuiContext& ctx, ToolKind tool, const QString& handedOver = {}) {
    QWidget* owner = ctx.mainWindow;
    const bool start = !handedOver.isNull();
    switch (tool) {
        case ToolKind::Ping: {
            auto* w = new PingWindow(ctx.settings, platformToolServices(), owner);
            w->show();
            if (start) w->startWith(handedOver);
            return w;
        }
        case ToolKind::TraceRoute: {
            auto* w = new TracerouteWindow(ctx.settings, platformToolServices(), owner);
            w->show();
            if (start) w->startWith(handedOver);
            return w;
        }
        case ToolKind::Whois: {
            auto* w = new WhoisWindow(ctx.settings, owner);
            w->show();
            if (start) w->startWith(handedOver);
            return w;
        }
        case ToolKind::HostLookup: {
            auto* w = new HostLookupWindow(ctx.settings, lookupHost, owner);
            w->show();
            if (start) w->startWith(handedOver);
            return w;
        }
    }
    return nullptr;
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

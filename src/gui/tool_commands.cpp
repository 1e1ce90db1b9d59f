// The network tool commands of the main window and the packet-list pop-up's hand-overs: each
// opens a new tool window beside the main window; a hand-over puts the selected row's Source or
// Destination text into the new window's host box and starts it at once.
#include "gui/command_actions.h"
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

// A hand-over's text in the pop-up: the tool's name.
QString toolText(ToolKind tool) {
    switch (tool) {
        case ToolKind::HostLookup: return MainWindow::tr("DNS Lookup");
        case ToolKind::Ping: return MainWindow::tr("Ping");
        case ToolKind::TraceRoute: return MainWindow::tr("Trace Route");
        case ToolKind::Whois: return MainWindow::tr("Whois");
    }
    return {};
}

}  // namespace

void createToolActions(GuiContext& ctx) {
    MainWindow* main = ctx.mainWindow;
    addCommand(main, "host_lookup", MainWindow::tr("&Host Lookup..."), [&ctx] { openTool(ctx, ToolKind::HostLookup); });
    addCommand(main, "traceroute", MainWindow::tr("&Traceroute..."), [&ctx] { openTool(ctx, ToolKind::TraceRoute); });
    addCommand(main, "ping", MainWindow::tr("&Ping..."), [&ctx] { openTool(ctx, ToolKind::Ping); });
    addCommand(main, "whois", MainWindow::tr("&Whois..."), [&ctx] { openTool(ctx, ToolKind::Whois); });
    // The pop-up's hand-overs under "Source IP" and "Destination IP", named in tools/tool_handover
    // ("source_ping" and the like).
    for (const ToolHandOver& handOver : toolHandOvers()) {
        const std::string name(handOver.command);
        addCommand(main, name.c_str(), toolText(handOver.tool), [&ctx, handOver] {
            const auto row = ctx.mainWindow->selectedPacketRow();
            if (!row) return;
            openTool(ctx, handOver.tool, ctx.mainWindow->packetCellText(*row, handOver.column));
        });
    }
}

}  // namespace corvane::gui

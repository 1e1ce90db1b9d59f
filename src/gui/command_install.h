#pragma once
// One install function per family of windows; each binds its commands to the main window with
// MainWindow::installCommand. A family that is not built yet leaves its commands disabled.
namespace corvane::gui {

struct GuiContext;

void wireCommands(GuiContext& context);

void installMainWindowCommands(GuiContext& context);  // adapter, help, about (main window's own)
void installDecoderCommands(GuiContext& context);     // decode, save this packet, generator, ports
void installRulesCommands(GuiContext& context);       // manage rules, debug, logging
void installFileCommands(GuiContext& context);        // import, export, dump packet list
void installPrintCommands(GuiContext& context);       // print, toolbar print, print preview
void installToolCommands(GuiContext& context);        // host lookup, traceroute, ping, whois, pop-up hand-overs
void installRemoteCommands(GuiContext& context);      // remote listen, become server
void installResolveCommands(GuiContext& context);     // resolve IPs

}  // namespace corvane::gui

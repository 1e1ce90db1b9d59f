#pragma once
// The main window's commands are QActions of the window, each with its name (objectName, such as
// "manage_rules"), its text and its handler, created together in one place per group of commands.
// The window builds its menus, the packet-list pop-up and the toolbar from them by name; tests
// find them by name too. A command that appears on the toolbar sets its icon and tip where it is
// created.
#include <QAction>
#include <QObject>
#include <QString>
#include <utility>

#include "gui/main_window.h"

namespace corvane::gui {

struct GuiContext;

// A command of the main window named `name`, with its text; triggering it runs the handler.
template <typename Handler>
QAction* addCommand(MainWindow* window, const char* name, const QString& text, Handler&& handler) {
    auto* action = new QAction(text, window);
    action->setObjectName(QLatin1String(name));
    QObject::connect(action, &QAction::triggered, window, std::forward<Handler>(handler));
    return action;
}

// The command's look on the toolbar: the icon ":/icons/IMAGE.png" and the tip, which is also the
// button's accessible name. The menus show no tips.
void setToolbarLook(QAction* action, const char* image, const QString& tip);

// Creates every group's commands on context.mainWindow (the window calls it before it builds its
// menus).
void createCommandActions(GuiContext& context);

void createMainWindowActions(GuiContext& context);  // adapter, help topics, about
void createDecoderActions(GuiContext& context);     // decode, save this packet, packet generator, ports
void createRulesActions(GuiContext& context);       // manage rules, debug, logging
void createFileActions(GuiContext& context);        // import data, export data, dump packet list
void createPrintActions(GuiContext& context);       // print, the toolbar's print, print preview
void createToolActions(GuiContext& context);        // host lookup, traceroute, ping, whois, pop-up hand-overs
void createRemoteActions(GuiContext& context);      // remote listen, become server
void createResolveActions(GuiContext& context);     // resolve IPs

}  // namespace corvane::gui

#pragma once
// The pieces the Ping, Trace Route and Whois windows build alike: the labelled host box at their
// top left, the copy button, the bridge's wiring to the controls (Ping and Trace Route), the
// layout of the copy button, the body and the status bar, and the copy of a result list.
#include <QString>

class QPushButton;
class QToolButton;
class QWidget;

namespace corvane {
class ResultList;
}

namespace corvane::gui {

class HistoryComboBox;
class ToolResultList;
class ToolStatusBar;
class ToolViewBridge;

// A label at (10, 8) over a host box at (10, 28), both `width` wide; the box is the label's buddy
// and takes its text as accessible name.
HistoryComboBox* makeHostBox(QWidget* window, const QString& label, int width);

// The 32-pixel clipboard button; the window places it as it lays itself out.
QToolButton* makeCopyButton(QWidget* window, const QString& toolTip, const QString& accessibleName);

// The worker's caption goes to the button, its status to the bar, its messages to a message box
// over the window, and its cleared and added rows to the list.
void connectToolBridge(QWidget* window, ToolViewBridge* bridge, QPushButton* button, ToolStatusBar* status,
                       ToolResultList* list);

// The window's bottom: the copy button at the right 50 pixels above the body, the body from
// bodyTop down to the status bar, which takes the last 23 pixels.
void layOutToolWindow(QWidget* window, QWidget* copy, QWidget* body, QWidget* status, int bodyTop);

// Puts the rows of the list on the clipboard, as the copy buttons of Ping and Trace Route do.
void copyResultList(const ResultList& list);

}  // namespace corvane::gui

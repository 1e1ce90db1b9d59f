#pragma once
// Window positions kept in the settings under the window's caption followed by " Rect", centring
// a window on its screen, and keeping every window inside the screen's available area.
#include <QString>

class QWidget;

namespace corvane {
struct SettingsStore;
}

namespace corvane::gui {

// Moves and sizes the window to the rectangle stored for the caption, or centres it when there is
// none (or the stored one lies on no screen). Either way the window ends inside the available
// area of its screen.
void restoreWindowRect(QWidget& window, const SettingsStore& settings, const QString& caption);
// Writes the window's frame rectangle under the caption; a minimised window keeps the one saved
// earlier.
void saveWindowRect(const QWidget& window, SettingsStore& settings, const QString& caption);
void centreOnScreen(QWidget& window);
// Moves (and where it is larger, shrinks) the window so that its frame lies inside the available
// area of its screen; a window that fits stays as it is.
void keepInsideScreen(QWidget& window);
// From now on every window of the program is kept inside its screen as it is shown (dialogs that
// Qt places itself, windows restored to a rectangle of another screen size or scale factor).
void keepWindowsOnScreen();

}  // namespace corvane::gui

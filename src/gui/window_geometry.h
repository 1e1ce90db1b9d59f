#pragma once
// Window positions kept in the settings under the window's caption followed by " Rect", and
// centring a window on its screen.
#include <QString>

class QWidget;

namespace corvane {
struct SettingsStore;
}

namespace corvane::gui {

// Moves and sizes the window to the rectangle stored for the caption, or centres it when there is
// none (or the stored one lies on no screen).
void restoreWindowRect(QWidget& window, const SettingsStore& settings, const QString& caption);
// Writes the window's frame rectangle under the caption; a minimised window keeps the one saved
// earlier.
void saveWindowRect(const QWidget& window, SettingsStore& settings, const QString& caption);
void centreOnScreen(QWidget& window);

}  // namespace corvane::gui

#include "gui/window_geometry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "settings/window_rect.h"

namespace corvane::gui {

namespace {

QScreen* screenOf(const QWidget& window) {
    if (QScreen* s = window.screen()) return s;
    return QGuiApplication::primaryScreen();
}

}  // namespace

void centreOnScreen(QWidget& window) {
    QScreen* screen = screenOf(window);
    if (!screen) return;
    const QRect area = screen->geometry();
    const QSize size = window.frameGeometry().size();
    window.move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

void restoreWindowRect(QWidget& window, const SettingsStore& settings, const QString& caption) {
    const auto rect = readWindowRect(settings, caption.toStdString());
    if (!rect || rect->width() <= 0 || rect->height() <= 0) {
        centreOnScreen(window);
        return;
    }
    const QRect wanted(rect->left, rect->top, rect->width(), rect->height());
    // A rectangle saved on a screen that is gone would put the window out of reach.
    bool onScreen = false;
    for (QScreen* s : QGuiApplication::screens()) onScreen = onScreen || s->geometry().intersects(wanted);
    if (!onScreen) {
        window.resize(wanted.size());
        centreOnScreen(window);
        return;
    }
    // The stored rectangle is the frame's; the frame's margins are known only once shown, so the
    // client area is sized to the frame and moved to its corner.
    window.resize(wanted.size());
    window.move(wanted.topLeft());
}

void saveWindowRect(const QWidget& window, SettingsStore& settings, const QString& caption) {
    if (window.isMinimized()) return;
    const QRect r(window.pos(), window.size());
    writeWindowRect(settings, caption.toStdString(), WindowRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
}

}  // namespace corvane::gui

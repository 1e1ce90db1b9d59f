#include "gui/window_geometry.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include "settings/window_placement.h"
#include "settings/window_rect.h"

namespace corvane::gui {

namespace {

QScreen* screenOf(const QWidget& window) {
    if (QScreen* s = window.screen()) return s;
    return QGuiApplication::primaryScreen();
}

WindowRect toWindowRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

// The frame the window manager adds. Before the window is first shown its frame is not known
// yet: a title bar of the style's height is assumed, so that the title bar ends up on the screen.
FrameMargins frameMarginsOf(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    if (frame != client)
        return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                frame.bottom() - client.bottom()};
    if (window.testAttribute(Qt::WA_WState_Visible) || QGuiApplication::platformName() == QLatin1String("offscreen"))
        return {};
    return {0, window.style()->pixelMetric(QStyle::PM_TitleBarHeight), 0, 0};
}

// The client rectangle as it stands: the frame's corner (pos()) plus the frame's margins.
WindowRect clientRectOf(const QWidget& window, const FrameMargins& frame) {
    const QPoint corner = window.pos();
    return toWindowRect(QRect(corner + QPoint(frame.left, frame.top), window.size()));
}

void applyClientRect(QWidget& window, const WindowRect& r, const FrameMargins& frame) {
    if (QSize(r.width(), r.height()) != window.size()) window.resize(r.width(), r.height());
    window.move(r.left - frame.left, r.top - frame.top);
}

class ScreenKeeper final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            const Qt::WindowType type = w->windowType();
            if (w->isWindow() && (type == Qt::Window || type == Qt::Dialog) && !w->isMaximized() && !w->isFullScreen())
                keepInsideScreen(*w);
        }
        return false;
    }
};

}  // namespace

void keepInsideScreen(QWidget& window) {
    // The frame is known only once the window is shown; the keeper looks again then.
    keepWindowsOnScreen();
    QScreen* screen = screenOf(window);
    if (!screen) return;
    const FrameMargins frame = frameMarginsOf(window);
    const WindowRect now = clientRectOf(window, frame);
    WindowRect fitted = fitWindowInside(now, toWindowRect(screen->availableGeometry()), frame);
    if (fitted == now) return;
    applyClientRect(window, fitted, frame);
    // A minimum size larger than the area keeps the window larger: its corner goes to the area's.
    const WindowRect held = clientRectOf(window, frame);
    fitted = fitWindowInside(held, toWindowRect(screen->availableGeometry()), frame);
    if (!(fitted == held)) window.move(fitted.left - frame.left, fitted.top - frame.top);
}

void keepWindowsOnScreen() {
    static ScreenKeeper* keeper = nullptr;
    if (keeper || !qApp) return;
    keeper = new ScreenKeeper(qApp);
    qApp->installEventFilter(keeper);
}

void centreOnScreen(QWidget& window) {
    keepWindowsOnScreen();
    QScreen* screen = screenOf(window);
    if (!screen) return;
    const FrameMargins frame = frameMarginsOf(window);
    applyClientRect(window, centreWindowIn(window.width(), window.height(), toWindowRect(screen->availableGeometry()), frame),
                    frame);
}

void restoreWindowRect(QWidget& window, const SettingsStore& settings, const QString& caption) {
    keepWindowsOnScreen();
    const auto rect = readWindowRect(settings, caption.toStdString());
    if (!rect || rect->width() <= 0 || rect->height() <= 0) {
        centreOnScreen(window);
        return;
    }
    const QRect wanted(rect->left, rect->top, rect->width(), rect->height());
    // A rectangle saved on a screen that is gone would put the window out of reach.
    QScreen* on = nullptr;
    for (QScreen* s : QGuiApplication::screens())
        if (!on && s->geometry().intersects(wanted)) on = s;
    window.resize(wanted.size());
    if (!on) {
        centreOnScreen(window);
        return;
    }
    // The stored rectangle is the frame's; the frame's margins are known only once shown, so the
    // client area is sized to the frame and moved to its corner, then kept inside the screen.
    window.move(wanted.topLeft());
    const FrameMargins frame = frameMarginsOf(window);
    const WindowRect fitted =
        fitWindowInside(clientRectOf(window, frame), toWindowRect(on->availableGeometry()), frame);
    applyClientRect(window, fitted, frame);
}

void saveWindowRect(const QWidget& window, SettingsStore& settings, const QString& caption) {
    if (window.isMinimized()) return;
    const QRect r(window.pos(), window.size());
    writeWindowRect(settings, caption.toStdString(), WindowRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
}

}  // namespace corvane::gui

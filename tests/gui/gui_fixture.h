#pragma once
// Each GUI test gets a temporary config directory (CORVANE_HOME), its own process state, settings,
// capture engine, front end and context, and on request a main window built as the program
// builds it (adapter "lo" unless the test sets another).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <QElapsedTimer>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <unistd.h>

#include "app_state.h"
#include "gui/gui_context.h"
#include "gui/gui_frontend.h"
#include "gui/main_window.h"
#include "gui/program_start.h"
#include "gui/widgets/traffic_graph_widget.h"
#include "platform/capture_engine.h"
#include "settings/settings_store.h"

namespace corvane::gui::test {

// Serves the GUI until the condition holds or the time is up; says whether it held.
inline bool waitFor(const std::function<bool()>& condition, int milliseconds = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(5);
    }
    return true;
}

// A command of a window by its name (the action's objectName, "manage_rules" say): the window's
// own first, then one of its menus' (never one of another window's it owns); a failure when the
// window has none, so no test runs on a null action.
inline QAction* findAction(const QWidget& window, const char* name) {
    auto* action = window.findChild<QAction*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    for (QWidget* child : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (action) break;
        if (!child->isWindow() || qobject_cast<const QMenu*>(child)) action = child->findChild<QAction*>(QLatin1String(name));
    }
    EXPECT_NE(action, nullptr) << "no action " << name;
    return action;
}

// A widget of a window by its objectName; a failure when the window has none.
template <typename Widget>
Widget* findWidget(const QWidget& window, const char* name) {
    auto* widget = window.findChild<Widget*>(QLatin1String(name));
    EXPECT_NE(widget, nullptr) << "no widget " << name;
    return widget;
}

// The main window's lists, tab bar and traffic graph, by name.
inline QTableView* counterView(const QWidget& window) { return findWidget<QTableView>(window, "Counters"); }
inline QTableView* arpView(const QWidget& window) { return findWidget<QTableView>(window, "Arp Table"); }
inline QTabBar* tabBar(const QWidget& window) { return findWidget<QTabBar>(window, "views"); }
inline TrafficGraphWidget* trafficGraph(const QWidget& window) {
    return findWidget<TrafficGraphWidget>(window, "trafficGraph");
}

// Sets CORVANE_HOME for the test's lifetime.
struct TestHome {
    QTemporaryDir dir;
    TestHome() { qputenv("CORVANE_HOME", dir.path().toUtf8()); }
    ~TestHome() { qunsetenv("CORVANE_HOME"); }
    std::string path() const { return dir.path().toStdString(); }
    std::string file(const char* name) const { return path() + "/" + name; }
};

class GuiTest : public ::testing::Test {
protected:
    TestHome home;
    AppState state;
    SettingsStore settings;
    GuiFrontEnd frontEnd{state};
    CaptureEngine engine{state};
    GuiContext ctx{state, settings, home.file("Corvane.ini"), engine, frontEnd};
    std::unique_ptr<MainWindow> owned;

    ~GuiTest() override {
        state.capture.stopFlag.store(1);
        if (owned) owned->waitForCaptureEnd();
        engine.join();
        owned.reset();
    }

    // The main window as the program starts it; the adapter setting is written first unless the
    // test has written one.
    MainWindow& window(const std::string& adapter = "lo") {
        if (!owned) {
            if (!hasKey(settings, kKeyAdapter.section, kKeyAdapter.key)) writeText(settings, kKeyAdapter, adapter);
            owned = startMainWindow(ctx, home.path(), std::nullopt);
        }
        return *owned;
    }

    // test::waitFor, callable by name in the fixture's tests.
    static bool waitFor(const std::function<bool()>& condition, int milliseconds = 5000) {
        return test::waitFor(condition, milliseconds);
    }

    static bool isRoot() { return ::geteuid() == 0; }

    // Acts on the next modal window once it is up (a dialog's exec() runs meanwhile): act returns
    // true when it has handled the window.
    static void onModal(std::function<bool(QWidget*)> act) {
        auto* timer = new QTimer;
        timer->setInterval(20);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, act = std::move(act)] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && act(modal)) timer->deleteLater(), timer->stop();
        });
        timer->start();
    }
    // Clicks the push button with this text in the next modal window.
    static void clickInModal(const QString& buttonText) {
        onModal([buttonText](QWidget* modal) {
            for (QAbstractButton* b : modal->findChildren<QAbstractButton*>()) {
                if (b->text().remove(QLatin1Char('&')) == buttonText) {
                    b->click();
                    return true;
                }
            }
            return false;
        });
    }
};

}  // namespace corvane::gui::test

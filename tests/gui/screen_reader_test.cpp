// What a screen reader is told: buttons named as their captions read, status bar parts and
// property values with their names and their shown texts, the tool windows as windows.
#include <QAccessible>
#include <QPushButton>
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "gui/adapter_dialog.h"
#include "gui/host_lookup_window.h"
#include "gui/ping_window.h"
#include "gui/traceroute_window.h"
#include "gui/whois_window.h"
#include "gui_fixture.h"
#include "tools/ipv4_text.h"

namespace corvane::gui::test {
namespace {

// Probes that wait until released and then get no answer.
struct HeldProbes {
    std::mutex mutex;
    std::condition_variable cv;
    bool released = false;
    std::atomic<int> probes{0};
    ToolServices services() {
        ToolServices s;
        s.resolve = [](const std::string& name) { return parseDotted(name); };
        s.reverse = [](Ipv4) -> std::optional<std::string> { return std::nullopt; };
        s.probe = [this](ProbeRecord&) {
            ++probes;
            std::unique_lock lock(mutex);
            cv.wait(lock, [&] { return released; });
        };
        return s;
    }
    void release() {
        std::lock_guard lock(mutex);
        released = true;
        cv.notify_all();
    }
    ~HeldProbes() { release(); }
};

QString accessibleName(QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); }

using ScreenReaderTest = GuiTest;

TEST_F(ScreenReaderTest, ToolButtonsAreNamedAsTheirCaptionsRead) {
    HeldProbes ping, trace;
    auto* pingWindow = new PingWindow(settings, ping.services());
    auto* traceWindow = new TracerouteWindow(settings, trace.services());
    findWidget<QLineEdit>(*pingWindow, "countBox")->setText("1");
    struct Case {
        const char* name;
        QWidget* window;
        QPushButton* button;
        HeldProbes* probes;
        std::function<void()> start;
        const char* running;
        const char* idle;
    } cases[] = {
        {"ping", pingWindow, findWidget<QPushButton>(*pingWindow, "pingButton"), &ping, [&] { pingWindow->startWith("10.0.0.5"); }, "Stop", "Ping"},
        {"trace", traceWindow, findWidget<QPushButton>(*traceWindow, "traceButton"), &trace, [&] { traceWindow->startWith("10.0.0.5"); }, "Abort",
         "Trace Route to Host"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.window->show();
        EXPECT_EQ(accessibleName(c.button), c.idle);
        c.start();
        ASSERT_TRUE(waitFor([&] { return c.probes->probes > 0 && c.button->text() == c.running; }));
        EXPECT_EQ(accessibleName(c.button), c.running);
        c.button->click();  // pressed by its name: Stop or Abort
        c.probes->release();
        ASSERT_TRUE(waitFor([&] { return c.button->text() == c.idle; }, 10000));
        EXPECT_EQ(accessibleName(c.button), c.idle);
        c.window->close();
    }
}

TEST_F(ScreenReaderTest, StatusPartsAndPropertyValuesGiveTheirNamesAndTheirTexts) {
    MainWindow& w = window();
    w.setStatusText(1, QStringLiteral("Showing counters"));
    const auto named = [](QWidget* parent, const QString& name) -> QAccessibleInterface* {
        for (QWidget* child : parent->findChildren<QWidget*>()) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(child);
            if (a && a->text(QAccessible::Name) == name) return a;
        }
        ADD_FAILURE() << "nothing named " << name.toStdString();
        return nullptr;
    };
    const auto expectText = [](QAccessibleInterface* a, const QString& text) {
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(QAccessible::Value), text);
        ASSERT_NE(a->textInterface(), nullptr);
        EXPECT_EQ(a->textInterface()->text(0, a->textInterface()->characterCount()), text);
        EXPECT_EQ(a->textInterface()->characterCount(), text.size());
    };
    expectText(named(&w, QStringLiteral("Capture state")), QStringLiteral("Idle"));
    expectText(named(&w, QStringLiteral("Last message")), QStringLiteral("Showing counters"));
    expectText(named(&w, QStringLiteral("Packet list figures")), QString());

    AdapterSource source;
    source.list = [](std::string&) { return std::vector<AdapterInfo>{{"lo", "Loopback"}}; };
    source.properties = [](std::string_view) {
        AdapterProperties p;
        p.medium = "802.3";
        p.maxFrameSize = "65550 bytes";
        return p;
    };
    ctx.adapter = "lo";
    AdapterDialog dialog(nullptr, ctx, {{"lo", "Loopback"}}, source);
    expectText(named(&dialog, QStringLiteral("Medium")), QStringLiteral("802.3"));
    expectText(named(&dialog, QStringLiteral("Max Frame Size")), QStringLiteral("65550 bytes"));

    // A tool window's status part too.
    HeldProbes probes;
    auto* ping = new PingWindow(settings, probes.services());
    expectText(named(ping, QStringLiteral("Status")), QStringLiteral("Idle"));
    ping->close();
}

TEST_F(ScreenReaderTest, EveryToolWindowIsAWindow) {
    MainWindow& w = window();
    for (const char* command : {"ping", "traceroute", "whois", "host_lookup"}) {
        SCOPED_TRACE(command);
        findAction(w, command)->trigger();
        QWidget* opened = nullptr;
        for (QWidget* child : w.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (child->isWindow() && child->isVisible()) opened = child;
        ASSERT_NE(opened, nullptr);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(opened);
        EXPECT_EQ(a->role(), QAccessible::Window);
        EXPECT_EQ(a->text(QAccessible::Name), opened->windowTitle());
        opened->close();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&w)->role(), QAccessible::Window);
}

}  // namespace
}  // namespace corvane::gui::test

// Every window and dialog a command opens names each of its controls for a screen reader.
#include <QAction>
#include <QDialog>
#include <QMessageBox>
#include <QSet>

#include "accessibility.h"
#include "gui/command_ids.h"
#include "gui_fixture.h"
#include "sample_frames.h"

namespace corvane::gui::test {
namespace {

using AccessibilityTest = GuiTest;

QSet<QWidget*> visibleWindows() {
    QSet<QWidget*> shown;
    for (QWidget* t : QApplication::topLevelWidgets()) {
        if (t->isVisible()) shown.insert(t);
    }
    return shown;
}

TEST_F(AccessibilityTest, EveryWindowACommandOpensNamesItsControls) {
    MainWindow& w = window();
    w.show();
    state.packets.append({2026, 12, 4, 31, 9, 5, 7, 42}, tcpFrame(), {"t", "192.168.0.1", "10.0.0.254", "60", "tcp", "i", "m"});
    w.showPublishedRows();
    w.selectPacketRow(0);
    QCoreApplication::processEvents();

    const struct {
        int command;
        const char* name;
    } cases[] = {
        {cmd::Decode, "decoder"},           {cmd::PrintPreview, "print preview"},
        {cmd::RemoteListen, "remote capture"}, {cmd::Ports, "ports"},
        {cmd::Adapter, "adapter"},           {cmd::Logging, "logging options"},
        {cmd::ManageRules, "rules manager"}, {cmd::BecomeServer, "server"},
        {cmd::HostLookup, "host lookup"},    {cmd::Traceroute, "traceroute"},
        {cmd::Ping, "ping"},                 {cmd::Whois, "whois"},
        {cmd::PacketGenerator, "packet generator"}, {cmd::Debug, "debug"},
        {cmd::About, "about"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList unnamed;
        int windows = 0;
        // A modal window is walked and closed while its exec() runs.
        QTimer modalWalker;
        modalWalker.setInterval(10);
        QObject::connect(&modalWalker, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible()) return;
            unnamed += unnamedControls(modal);
            ++windows;
            modal->close();
        });
        modalWalker.start();
        const QSet<QWidget*> before = visibleWindows();
        w.commandAction(c.command)->trigger();
        modalWalker.stop();
        QCoreApplication::processEvents();
        for (QWidget* t : visibleWindows()) {
            if (before.contains(t)) continue;
            unnamed += unnamedControls(t);
            ++windows;
            t->close();
            QCoreApplication::processEvents();
        }
        EXPECT_GE(windows, 1);
        EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QStringLiteral(", ")).toStdString();
    }
}

}  // namespace
}  // namespace corvane::gui::test

// Every window and dialog a command opens names each of its controls for a screen reader.
#include <QAction>
#include <QDialog>
#include <QMessageBox>
#include <QSet>

#include "accessibility.h"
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
    w.pumpPublishedRows();
    w.selectPacketRow(0);
    QCoreApplication::processEvents();

    const struct {
        const char* command;
        const char* name;
    } cases[] = {
        {"decode", "decoder"},           {"print_preview", "print preview"},
        {"remote_listen", "remote capture"}, {"ports", "ports"},
        {"adapter", "adapter"},           {"logging", "logging options"},
        {"manage_rules", "rules manager"}, {"become_server", "server"},
        {"host_lookup", "host lookup"},    {"traceroute", "traceroute"},
        {"ping", "ping"},                 {"whois", "whois"},
        {"packet_generator", "packet generator"}, {"debug", "debug"},
        {"about", "about"},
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
        findAction(w, c.command)->trigger();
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

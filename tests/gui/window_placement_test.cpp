// Windows on screens of other sizes and scale factors: the main window's first size and columns,
// and windows that would not fit (the decoder at scale factor 2 on a 1000-pixel screen, a window
// stored off the screen, a dialog Qt places itself) kept inside the available area, title bar
// included. The screens are the offscreen platform's, so each case runs the test program again
// with that screen and scale factor, and the cases of WindowPlacementOnScreen run in there.
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QProcess>
#include <QScreen>
#include <QTableView>

#include "gui/debug_window.h"
#include "gui/decoder_window.h"
#include "gui/help_page.h"
#include "gui/help_window.h"
#include "gui/ping_window.h"
#include "gui/widgets/traffic_graph_widget.h"
#include "gui_fixture.h"
#include "sample_frames.h"
#include "settings/window_rect.h"
#include "tools/tool_services.h"

namespace corvane::gui::test {
namespace {

QRect availableArea(const QWidget& w) { return w.screen()->availableGeometry(); }

// The window's frame lies inside the available area of its screen.
::testing::AssertionResult insideScreen(const QWidget& w) {
    const QRect frame = w.frameGeometry();
    const QRect area = availableArea(w);
    if (area.contains(frame)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << w.windowTitle().toStdString() << " frame " << frame.x() << "," << frame.y()
                                         << " " << frame.width() << "x" << frame.height() << " outside " << area.x()
                                         << "," << area.y() << " " << area.width() << "x" << area.height();
}

void saveShot(QWidget& w, const char* name) {
    const QByteArray dir = qgetenv("CORVANE_PLACEMENT_SHOTS");
    if (dir.isEmpty()) return;
    const QString file = QStringLiteral("%1-%2.png").arg(QString::fromLatin1(name), qEnvironmentVariable("QT_SCALE_FACTOR"));
    w.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(file));
}

class WindowPlacementOnScreen : public GuiTest {};

// Runs in the program started by the cases below (disabled in a plain run).
TEST_F(WindowPlacementOnScreen, DISABLED_WindowsStayInsideTheScreen) {
    MainWindow& w = window();
    w.show();
    ASSERT_TRUE(waitFor([&] { return w.isVisible(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(insideScreen(w));
    const QRect area = availableArea(w);
    const double share = double(w.width()) * w.height() / (double(area.width()) * area.height());
    // About 70 % of the area, or what the 760 x 480 floor asks for on a small screen.
    if (area.width() >= 1000 && area.height() >= 700) {
        EXPECT_GT(share, 0.6) << w.width() << "x" << w.height();
        EXPECT_LT(share, 0.8) << w.width() << "x" << w.height();
    }
    if (qgetenv("CORVANE_PLACEMENT_WIDE") == "1") {
        // Every column, Info and the rule message last, is seen whole in the view.
        QTableView* view = w.packetView();
        const int right = view->horizontalHeader()->sectionViewportPosition(6) + view->columnWidth(6);
        EXPECT_LE(right, view->viewport()->width());
        const QFontMetrics fm = view->fontMetrics();
        EXPECT_GT(view->columnWidth(0), fm.horizontalAdvance(QStringLiteral("00:00:00:000")));
        EXPECT_GT(view->columnWidth(1), fm.horizontalAdvance(QStringLiteral("00:00:00:00:00:00")));
        EXPECT_GT(view->columnWidth(5), fm.horizontalAdvance(QStringLiteral("destination unreachable")));
    }
    // A burst on the graph, drawn to scale with its label.
    for (std::int32_t sample : {12, 40, 322, 300, 161, 90, 32}) trafficGraph(w)->addSample(sample);
    saveShot(w, "main-window");
    saveShot(*trafficGraph(w), "traffic-graph");

    // The decoder, stored with its title bar above the screen and taller than the screen.
    writeWindowRect(settings, "Decoder", WindowRect{160, -20, 160 + 640, -20 + 1120});
    state.packets.append({2026, 12, 4, 31, 9, 0, 0, 1}, udpFrame(60), {"t", "s", "d", "n", "ty", "i", "m"});
    w.pumpPublishedRows();
    w.selectPacketRow(0);
    DecoderWindow* decoder = DecoderWindow::openOnSelection(ctx);
    ASSERT_NE(decoder, nullptr);
    ASSERT_TRUE(waitFor([&] { return decoder->isVisible(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(insideScreen(*decoder));
    saveShot(*decoder, "decoder");
    decoder->close();

    // A window Qt places itself, taller than a small screen at scale 2.
    DebugWindow* debug = DebugWindow::showWindow(&w);
    ASSERT_NE(debug, nullptr);
    ASSERT_TRUE(waitFor([&] { return debug->isVisible(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(insideScreen(*debug));
    debug->close();

    // The help window, and a tool window stored half off the screen.
    showHelpTopics(&w, settings, [](const QUrl&) { return false; });
    HelpWindow* help = w.findChild<HelpWindow*>();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(waitFor([&] { return help->isVisible(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(insideScreen(*help));
    saveShot(*help, "help");
    help->close();
    writeWindowRect(settings, "Ping", WindowRect{-300, 200, -300 + 560, 200 + 360});
    auto* ping = new PingWindow(settings, ToolServices{}, &w);
    ping->show();
    ASSERT_TRUE(waitFor([&] { return ping->isVisible(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(insideScreen(*ping));
    saveShot(*ping, "ping");
    ping->close();
}

TEST(WindowPlacement, WindowsStayInsideScreensOfEverySizeAndScale) {
    struct Case {
        const char* what;
        int width, height;
        const char* scale;
        bool wide;  // wide enough for every packet-list column at the default size
    } cases[] = {
        {"1920 x 1080 at scale 1", 1920, 1080, "1", true},
        {"1280 x 800 at scale 1", 1280, 800, "1", true},  // Info and the message share the rest
        {"1000-pixel screen at scale 2", 1600, 1000, "2", false},
        {"1280 x 800 at scale 1.5", 1280, 800, "1.5", false},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString config = dir.filePath(QStringLiteral("screen-%1-%2.json").arg(c.width).arg(QString::fromLatin1(c.scale)));
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral(R"({"windowFrameMargins": true, "screens": [{"name": "screen", "x": 0, "y": 0,
            "width": %1, "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                       .arg(c.width)
                       .arg(c.height)
                       .toUtf8());
        file.close();

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(c.scale));
        env.insert(QStringLiteral("CORVANE_PLACEMENT_WIDE"), c.wide ? QStringLiteral("1") : QStringLiteral("0"));
        if (!env.contains(QStringLiteral("CORVANE_PLACEMENT_SHOTS")))
            env.insert(QStringLiteral("CORVANE_PLACEMENT_SHOTS"), dir.path());
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_also_run_disabled_tests"),
                     QStringLiteral("--gtest_filter=WindowPlacementOnScreen.DISABLED_*")});
        ASSERT_TRUE(child.waitForFinished(120000));
        const QString output = QString::fromLocal8Bit(child.readAll());
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    }
}

}  // namespace
}  // namespace corvane::gui::test

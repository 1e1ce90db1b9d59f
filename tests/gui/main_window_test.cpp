#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QFileInfo>
#include <QHelpEvent>
#include <QLabel>
#include <QStatusBar>
#include <QScrollBar>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QHeaderView>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QTextBrowser>
#include <QToolBar>
#include <map>

#include "accessibility.h"
#include "app/column_widths.h"
#include "gui/help_page.h"
#include "gui/help_window.h"
#include "gui/whois_window.h"
#include "gui/widgets/tool_status_bar.h"
#include "gui/widgets/traffic_graph_widget.h"
#include "rules/counter_table.h"
#include "gui_fixture.h"
#include "settings/settings_keys.h"
#include "settings/window_rect.h"

namespace corvane::gui::test {
namespace {

using MainWindowTest = GuiTest;

TEST_F(MainWindowTest, EveryCommandHasItsNameAndTextAndIsEnabled) {
    MainWindow& w = window();
    const struct {
        const char* name;
        const char* text;
    } kCases[] = {
        {"import_data", "&Import Data..."},     {"export_data", "Export Data..."},
        {"dump_packet_list", "&Dump packet list..."},
        {"print", "&Print..."},                 {"print_preview", "Print Preview"},
        {"exit", "E&xit"},                      {"start", "&Start"},
        {"stop", "St&op"},                      {"decode", "&Decode"},
        {"resolve_ips", "&Resolve IPs"},        {"remote_listen", "&Remote Listen..."},
        {"clear", "&Clear"},                    {"ports", "&Ports..."},
        {"adapter", "Adapter..."},              {"logging", "Logging..."},
        {"manage_rules", "&Manage Rules..."},   {"normal_mode", "Normal mode"},
        {"buffer_and_dump", "Buffer and dump!"}, {"become_server", "&Become server..."},
        {"host_lookup", "&Host Lookup..."},     {"traceroute", "&Traceroute..."},
        {"ping", "&Ping..."},                   {"whois", "&Whois..."},
        {"packet_generator", "&Packet Generator"}, {"help_topics", "Help &Topics"},
        {"debug", "&Debug"},                    {"about", "&About"},
        {"save_packet", "Save this packet..."}, {"source_dns_lookup", "DNS Lookup"},
        {"source_ping", "Ping"},                {"source_trace_route", "Trace Route"},
        {"source_whois", "Whois"},              {"destination_dns_lookup", "DNS Lookup"},
        {"destination_ping", "Ping"},           {"destination_trace_route", "Trace Route"},
        {"destination_whois", "Whois"},         {"toolbar_print", "Print"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        QAction* a = findAction(w, c.name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text().toStdString(), c.text);
        // Every command is made with its handler.
        EXPECT_TRUE(a->isEnabled());
    }
    // No command of the window goes without a name.
    for (QAction* a : w.findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly))
        if (!a->isSeparator() && !a->menu()) {
            EXPECT_FALSE(a->objectName().isEmpty()) << a->text().toStdString();
        }
    EXPECT_EQ(w.findChild<QAction*>(QStringLiteral("command40044")), nullptr);
    EXPECT_TRUE(findAction(w, "normal_mode")->isChecked());
    EXPECT_FALSE(findAction(w, "buffer_and_dump")->isChecked());
    findAction(w, "buffer_and_dump")->trigger();
    EXPECT_EQ(state.capture.bufferAndDump.load(), 1);
    EXPECT_FALSE(findAction(w, "normal_mode")->isChecked());
    findAction(w, "normal_mode")->trigger();
    EXPECT_EQ(state.capture.bufferAndDump.load(), 0);
}

// A menu as its entries' names: "|" for a separator, "TITLE>" for a sub-menu.
std::vector<std::string> entryNames(const QMenu& menu) {
    std::vector<std::string> names;
    for (QAction* a : menu.actions()) {
        if (a->isSeparator()) names.push_back("|");
        else if (a->menu()) names.push_back(a->menu()->title().toStdString() + ">");
        else names.push_back(a->objectName().toStdString());
    }
    return names;
}

TEST_F(MainWindowTest, MenusAndThePopUpHoldTheNamedCommandsInOrder) {
    MainWindow& w = window();
    std::vector<std::string> titles;
    std::map<std::string, std::vector<std::string>> menus;
    for (QAction* a : w.menuBar()->actions()) {
        ASSERT_NE(a->menu(), nullptr);
        titles.push_back(a->menu()->title().toStdString());
        menus[titles.back()] = entryNames(*a->menu());
        for (QAction* sub : a->menu()->actions())
            if (sub->menu()) menus[sub->menu()->title().toStdString()] = entryNames(*sub->menu());
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"&File", "&Action", "&Options", "&Tools", "&Help"}));
    using Names = std::vector<std::string>;
    EXPECT_EQ(menus["&File"], (Names{"import_data", "export_data", "dump_packet_list", "|", "print", "print_preview", "|", "exit"}));
    EXPECT_EQ(menus["&Action"], (Names{"start", "stop", "decode", "resolve_ips", "remote_listen", "clear"}));
    EXPECT_EQ(menus["&Options"], (Names{"ports", "adapter", "logging", "manage_rules", "Capture mode>", "become_server"}));
    EXPECT_EQ(menus["Capture mode"], (Names{"normal_mode", "buffer_and_dump"}));
    EXPECT_EQ(menus["&Tools"], (Names{"host_lookup", "traceroute", "ping", "whois", "packet_generator"}));
    EXPECT_EQ(menus["&Help"], (Names{"help_topics", "debug", "about"}));

    QMenu* popup = nullptr;
    for (QMenu* m : w.findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
        if (m->accessibleName() == QStringLiteral("Packet list menu")) popup = m;
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(entryNames(*popup), (Names{"decode", "save_packet", "Source IP>", "Destination IP>"}));
    std::map<std::string, Names> subs;
    for (QAction* a : popup->actions())
        if (a->menu()) subs[a->menu()->title().toStdString()] = entryNames(*a->menu());
    EXPECT_EQ(subs["Source IP"], (Names{"source_dns_lookup", "source_ping", "source_trace_route", "source_whois"}));
    EXPECT_EQ(subs["Destination IP"],
              (Names{"destination_dns_lookup", "destination_ping", "destination_trace_route", "destination_whois"}));
}

TEST_F(MainWindowTest, ToolbarHoldsTheButtonsInOrderWithTheirTips) {
    MainWindow& w = window();
    auto* bar = w.findChild<QToolBar*>(QStringLiteral("toolbar"));
    ASSERT_NE(bar, nullptr);
    std::vector<std::string> tips;
    for (QAction* a : bar->actions()) tips.push_back(a->isSeparator() ? "|" : a->toolTip().toStdString());
    const std::vector<std::string> expected{"Start listening", "Stop",   "Clear screen", "|",
                                            "Decode selected packet", "Print", "|", "Adapters",
                                            "Manage Rules", "|", "Help"};
    EXPECT_EQ(tips, expected);
    for (QAction* a : bar->actions()) {
        if (a->isSeparator()) continue;
        EXPECT_FALSE(a->icon().pixmap(32, 32).isNull()) << a->toolTip().toStdString();
        EXPECT_FALSE(bar->widgetForAction(a)->accessibleName().isEmpty());
    }
}

TEST_F(MainWindowTest, TabSwitchShowsOneListAndSaysWhich) {
    MainWindow& w = window();
    EXPECT_EQ(w.currentTab(), 0);
    EXPECT_EQ(tabBar(w)->tabText(0), QStringLiteral("Alerts"));
    EXPECT_EQ(tabBar(w)->tabText(1), QStringLiteral("Counters"));
    EXPECT_EQ(tabBar(w)->tabText(2), QStringLiteral("Arp Table"));
    w.show();
    const struct {
        int tab;
        QTableView* shown;
        const char* status;
    } kCases[] = {{1, counterView(w), "Showing counters"},
                  {2, arpView(w), "Showing ARP table"},
                  {0, w.packetView(), "Showing alerts"}};
    for (const auto& c : kCases) {
        QTest::mouseClick(tabBar(w), Qt::LeftButton, {}, tabBar(w)->tabRect(c.tab).center());
        EXPECT_EQ(w.currentTab(), c.tab);
        for (QTableView* v : {w.packetView(), counterView(w), arpView(w)}) EXPECT_EQ(v->isVisible(), v == c.shown);
        EXPECT_EQ(w.statusText(1).toStdString(), c.status);
    }
}

TEST_F(MainWindowTest, StatusBarStartsIdleAndViewsHaveTheirHeaders) {
    MainWindow& w = window();
    EXPECT_EQ(w.statusText(0), QStringLiteral("Idle"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Corvane 2.0"));
    const struct {
        QTableView* view;
        std::vector<const char*> headers;
    } kCases[] = {
        {w.packetView(), {"Timestamp", "Source", "Destination", "Size", "Type", "Info", "IDS Message"}},
        {counterView(w), {"ID", "Message", "Count", "Data", "Count Rate", "Data Rate"}},
        {arpView(w), {"Count", "MAC Address", "IP Address"}},
    };
    for (const auto& c : kCases) {
        ASSERT_EQ(c.view->model()->columnCount(), static_cast<int>(c.headers.size()));
        for (std::size_t i = 0; i < c.headers.size(); ++i)
            EXPECT_EQ(c.view->model()->headerData(static_cast<int>(i), Qt::Horizontal).toString().toStdString(),
                      c.headers[i]);
        EXPECT_FALSE(c.view->accessibleName().isEmpty());
    }
    // The counters list always has its 256 rows, filled from the default rules.
    EXPECT_EQ(counterView(w)->model()->rowCount(), 256);
    EXPECT_EQ(counterView(w)->model()->index(1, 1).data().toString(), QStringLiteral("arp traffic"));
    EXPECT_EQ(counterView(w)->model()->index(5, 1).data().toString(), QStringLiteral("-"));
}

TEST_F(MainWindowTest, ColumnWidthsAreLimitedAtStartAndSavedAtExit) {
    writeInt(settings, kKeyAlertColumns[3], 10);
    writeInt(settings, kKeyAlertColumns[5], 400);
    writeInt(settings, kKeyArpColumns[0], -5);  // read as unsigned: far too wide
    MainWindow& w = window();
    EXPECT_EQ(w.packetView()->columnWidth(3), 30);
    EXPECT_EQ(w.packetView()->columnWidth(5), 300);
    // Missing keys get their defaults, widened for a font wider than the defaults were made for.
    const double scale = std::max(1.0, (w.packetView()->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00:000")) + 10) / 70.0);
    EXPECT_EQ(w.packetView()->columnWidth(0), static_cast<int>(70 * scale + 0.5));
    EXPECT_EQ(arpView(w)->columnWidth(0), 300);
    EXPECT_EQ(counterView(w)->columnWidth(2), static_cast<int>(80 * scale + 0.5));

    w.packetView()->setColumnWidth(1, 123);
    w.exitProgram();
    ASSERT_TRUE(w.exited());
    const SettingsStore saved = loadSettings(ctx.settingsPath);
    EXPECT_EQ(readInt(saved, kKeyAlertColumns[1]), 123);
    EXPECT_EQ(readInt(saved, kKeyAlertColumns[3]), 30);
    EXPECT_EQ(readInt(saved, kKeyArpColumns[2]), arpView(w)->columnWidth(2));
    EXPECT_EQ(readText(saved, kKeyAdapter), "lo");
}

TEST_F(MainWindowTest, WindowRectangleIsSavedAndRestored) {
    {
        MainWindow& w = window();
        w.show();
        w.move(40, 50);
        w.resize(700, 420);
        QCoreApplication::processEvents();
        w.exitProgram();
    }
    const SettingsStore saved = loadSettings(ctx.settingsPath);
    const auto rect = readWindowRect(saved, "Corvane 2.0");
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->width(), 700);
    EXPECT_EQ(rect->height(), 420);

    owned.reset();
    settings = saved;
    MainWindow& again = window();
    EXPECT_EQ(again.size(), QSize(700, 420));
    EXPECT_EQ(again.pos(), QPoint(rect->left, rect->top));
}

}  // namespace
}  // namespace corvane::gui::test

namespace corvane::gui::test {
namespace {

TEST_F(MainWindowTest, EveryControlHasAnAccessibleNameAndListCellsTheirTexts) {
    MainWindow& w = window();
    w.show();
    QCoreApplication::processEvents();
    const QStringList unnamed = unnamedControls(&w);
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QStringLiteral(", ")).toStdString();

    // A counters-list cell reads as it shows.
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(counterView(w));
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->tableInterface(), nullptr);
    QAccessibleInterface* cell = table->tableInterface()->cellAt(1, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("arp traffic"));
}

TEST_F(MainWindowTest, CounterRateTickShowsTheCountsOfTheLastMinute) {
    MainWindow& w = window();
    for (int i = 0; i < 10; ++i) countFrame(state.counters, 3, 60);
    w.counterRateTick();
    for (int i = 0; i < 15; ++i) countFrame(state.counters, 3, 100);
    w.counterRateTick();
    QAbstractItemModel* m = counterView(w)->model();
    EXPECT_EQ(m->index(3, 2).data().toString(), QStringLiteral("25"));
    EXPECT_EQ(m->index(3, 4).data().toString(), QStringLiteral("15 / min"));
    EXPECT_EQ(m->index(3, 5).data().toString(), QStringLiteral("1.4 kB / min"));
    EXPECT_EQ(m->index(4, 4).data().toString(), QStringLiteral("-"));  // never counted
    EXPECT_EQ(m->index(3, 4).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, Qt::AlignRight);
}

TEST_F(MainWindowTest, GraphClicksChangeTheScaleAndSamplesArrive) {
    MainWindow& w = window();
    w.show();
    TrafficGraphWidget* g = trafficGraph(w);
    EXPECT_EQ(g->size(), QSize(150, 100));
    const struct {
        Qt::MouseButton button;
        int scale;
    } kClicks[] = {{Qt::LeftButton, 10}, {Qt::RightButton, 15}, {Qt::RightButton, 20}, {Qt::LeftButton, 15}};
    for (const auto& c : kClicks) {
        QTest::mouseClick(g, c.button);
        EXPECT_EQ(g->graph().scale, c.scale);
    }
    state.capture.bytesThisSecond = 1000000;
    w.statisticsTick();
    EXPECT_EQ(g->graph().count, 1);
    EXPECT_EQ(g->graph().samples[0], 781);
    EXPECT_EQ(w.statisticsText(MainWindow::Throughput), QStringLiteral("8.0 Mbps"));
    EXPECT_EQ(w.statisticsText(MainWindow::PeakThroughput), QStringLiteral("8.0 Mbps"));
    EXPECT_EQ(w.statisticsText(MainWindow::TimeElapsed), QStringLiteral("00:00:01"));
    state.capture.bytesThisSecond = 125;
    w.statisticsTick();
    EXPECT_EQ(w.statisticsText(MainWindow::Throughput), QStringLiteral("1.0 kbps"));
    EXPECT_EQ(w.statisticsText(MainWindow::PeakThroughput), QStringLiteral("8.0 Mbps"));
    // 8 Mbit/s would pass the top at this scale: the range widens to 10 Mbit/s, the label says
    // so, and the first bar is drawn to scale (76 of the 95 pixels above the stub, from y = 20).
    EXPECT_EQ(g->scaleLabel(), QStringLiteral("10.0 Mbps"));
    const QImage picture = g->grab().toImage();
    EXPECT_EQ(picture.pixelColor(1, 19), QColor(Qt::black));
    EXPECT_EQ(picture.pixelColor(1, 21), QColor(Qt::white));
    EXPECT_EQ(picture.pixelColor(6, 21), QColor(Qt::black));
    // The label stands at the top right, green on black.
    bool labelDrawn = false;
    for (int x = 100; x < 150 && !labelDrawn; ++x)
        for (int y = 1; y < 9 && !labelDrawn; ++y) labelDrawn = picture.pixelColor(x, y).green() > 0x80;
    EXPECT_TRUE(labelDrawn);
}

}  // namespace
}  // namespace corvane::gui::test

namespace corvane::gui::test {
namespace {

// The tooltip the label shows when the pointer rests on it.
QString toolTipOf(QLabel* label) {
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), label->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(label, &help);
    return label->toolTip();
}

QLabel* labelShowing(QWidget* parent, const QString& text) {
    for (QLabel* label : parent->findChildren<QLabel*>())
        if (label->text() == text) return label;
    return nullptr;
}

TEST_F(MainWindowTest, StatusTextsThatDoNotFitShowWholeInTheirToolTip) {
    MainWindow& w = window();
    w.show();
    const QString cut = QStringLiteral("Reading stopped at byte 240, after 3 whole records: the file ends inside a record");
    const struct {
        int part;
        QString text;
        bool tip;
    } kCases[] = {
        {0, QStringLiteral("Idle"), false},
        {1, cut, true},   // far wider than the 140-pixel part
        {1, QStringLiteral("Showing alerts"), false},
        {0, cut + cut, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text.toStdString());
        w.setStatusText(c.part, c.text);
        QCoreApplication::processEvents();
        QLabel* label = labelShowing(w.statusBar(), c.text);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(toolTipOf(label), c.tip ? c.text : QString());
    }

    // The same in a tool window's status bar, and after its window has grown.
    QWidget tool;
    tool.resize(300, 80);
    auto* bar = new ToolStatusBar(&tool, 120);
    bar->setGeometry(0, 50, 300, 23);
    tool.show();
    bar->setPart(0, QStringLiteral("Tracing route to a.very.long.host.name.example ..."));
    QLabel* first = labelShowing(bar, bar->part(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(toolTipOf(first), bar->part(0));
    bar->setPart(1, QStringLiteral("Average: 12 ms"));
    QLabel* second = labelShowing(bar, bar->part(1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(toolTipOf(second), QString());

    // A long text does not widen its window: it is cut, and shows whole in the tooltip.
    w.resize(800, 500);
    QCoreApplication::processEvents();
    const QString longText = cut + QStringLiteral(" ") + cut + QStringLiteral(" ") + cut;
    w.setStatusText(2, longText);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.width(), 800);
    EXPECT_EQ(toolTipOf(labelShowing(w.statusBar(), longText)), longText);
    auto* whois = new WhoisWindow(settings);
    whois->show();
    whois->resize(500, 400);
    QCoreApplication::processEvents();
    auto* whoisBar = whois->findChild<ToolStatusBar*>();
    ASSERT_NE(whoisBar, nullptr);
    whoisBar->setPart(0, longText);
    QCoreApplication::processEvents();
    EXPECT_EQ(whois->width(), 500);
    EXPECT_EQ(toolTipOf(labelShowing(whoisBar, longText)), longText);
    whois->close();
}

TEST_F(MainWindowTest, HelpTopicsShowsTheShippedPageWhenNoBrowserStarts) {
    MainWindow& w = window();
    writeText(settings, kKeyHelpAddress, "https://help.example/corvane");
    // A browser that starts: nothing of the program's own opens.
    std::vector<QUrl> asked;
    showHelpTopics(&w, settings, [&](const QUrl& url) {
        asked.push_back(url);
        return true;
    });
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], QUrl(QStringLiteral("https://help.example/corvane")));
    EXPECT_TRUE(w.findChildren<HelpWindow*>().isEmpty());

    // None starts: the help window shows the page shipped with the program, once however often.
    for (int i = 0; i < 2; ++i) showHelpTopics(&w, settings, [](const QUrl&) { return false; });
    const QList<HelpWindow*> open = w.findChildren<HelpWindow*>();
    ASSERT_EQ(open.size(), 1);
    HelpWindow* help = open.first();
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), "Help");
    EXPECT_EQ(help->browser()->source(), QUrl::fromLocalFile(shippedHelpPage()));
    EXPECT_TRUE(help->browser()->toPlainText().contains(QStringLiteral("Options > Adapter...")));
    EXPECT_FALSE(help->browser()->accessibleName().isEmpty());
    help->close();
}

TEST_F(MainWindowTest, HelpAddressIsTheSettingOrTheHelpPage) {
    EXPECT_TRUE(QFileInfo::exists(helpAddress(settings).toLocalFile()));
    writeText(settings, kKeyHelpAddress, "https://help.example/corvane");
    EXPECT_EQ(helpAddress(settings), QUrl(QStringLiteral("https://help.example/corvane")));
}

TEST_F(MainWindowTest, ListFollowsTheNewestRowOnlyWhileTheUserIsAtItsEnd) {
    MainWindow& w = window();
    w.resize(800, 500);
    w.show();
    const std::uint8_t frame[60] = {};
    const auto add = [&](int n) {
        for (int i = 0; i < n; ++i) state.packets.append({}, frame, {"t", "s", "d", "60", "x", "i", ""});
        frontEnd.tick();
        QCoreApplication::processEvents();
    };
    QScrollBar* bar = w.packetView()->verticalScrollBar();
    add(500);
    EXPECT_EQ(bar->value(), bar->maximum());
    add(100);
    EXPECT_EQ(bar->value(), bar->maximum());
    bar->setValue(bar->maximum() / 2);
    const int held = bar->value();
    add(100);
    EXPECT_EQ(bar->value(), held);
    EXPECT_LT(bar->value(), bar->maximum());
    bar->setValue(bar->maximum());
    add(10);
    EXPECT_EQ(bar->value(), bar->maximum());
}

}  // namespace
}  // namespace corvane::gui::test

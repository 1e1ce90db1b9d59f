#include "gui/main_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QFile>
#include <QEventLoop>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <thread>

#include "app/column_widths.h"
#include "app/lifecycle.h"
#include "app/statistics_tick.h"
#include "capture/arrival.h"
#include "gui/accessible_interfaces.h"
#include "gui/command_actions.h"
#include "gui/file_choosers.h"
#include "gui/gui_frontend.h"
#include "gui/list_clearing_dialog.h"
#include "gui/message_box.h"
#include "gui/models/arp_list_model.h"
#include "gui/models/counter_list_model.h"
#include "gui/models/packet_list_model.h"
#include "gui/packet_list_area.h"
#include "gui/print_jobs.h"
#include "gui/program_ending.h"
#include "gui/progress_window.h"
#include "gui/resources.h"
#include "gui/widgets/text_part_label.h"
#include "gui/widgets/traffic_graph_widget.h"
#include "gui/widgets/whole_text_tool_tip.h"
#include "gui/window_geometry.h"
#include "gui/worker_pool.h"
#include "platform/capture_file_io.h"
#include "rules/counter_table.h"
#include "settings/settings_keys.h"
#include "settings/settings_store.h"
#include "settings/window_placement.h"

namespace corvane::gui {

// One job of the window's pool: cancel (when given) is how the exit sequence ends it early; done
// is set on the pool's thread when the work has returned.
struct MainWindow::Job {
    std::function<void()> cancel;
    std::atomic<bool> done{false};
};

namespace {

const char* const kBoxLabels[MainWindow::kStatisticsBoxes] = {
    QT_TRANSLATE_NOOP("corvane::gui::MainWindow", "Throughput:"),
    QT_TRANSLATE_NOOP("corvane::gui::MainWindow", "Peak Throughput"),
    QT_TRANSLATE_NOOP("corvane::gui::MainWindow", "Packet Count:"),
    QT_TRANSLATE_NOOP("corvane::gui::MainWindow", "Bytes:"),
    QT_TRANSLATE_NOOP("corvane::gui::MainWindow", "Time Elapsed:")};

double defaultWidthScale(const QWidget& list) {
    return std::max(1.0, (list.fontMetrics().horizontalAdvance(QStringLiteral("00:00:00:000")) + 10) / 70.0);
}

QString plainText(QString menuText) { return menuText.remove(QLatin1Char('&')); }

}  // namespace

MainWindow::MainWindow(GuiContext& context, QWidget* parent) : QMainWindow(parent), ctx_(context) {
    jobPool_ = new QThreadPool(this);
    jobPool_->setObjectName(QStringLiteral("jobPool"));
    // Every job starts at once: a job may wait for another (a dump for the capture's end).
    jobPool_->setMaxThreadCount(64);
    initResources();
    installAccessibleInterfaces();
    ctx_.mainWindow = this;
    ctx_.frontEnd.attach(this);
    caption_ = kMainCaption;
    setWindowTitle(caption_);
    setAccessibleName(caption_);
    setWindowIcon(QIcon(QStringLiteral(":/icons/corvane.png")));

    createActions();
    buildMenus();
    buildToolBar();
    buildCentre();
    buildStatusBar();
    keepWindowsOnScreen();
    resizeToDefault();
    restoreWindowRect(*this, ctx_.settings, caption_);
    applyColumnWidths();

    statisticsTimer_ = new QTimer(this);
    statisticsTimer_->setInterval(1000);
    connect(statisticsTimer_, &QTimer::timeout, this, &MainWindow::statisticsTick);
    counterRateTimer_ = new QTimer(this);
    counterRateTimer_->setInterval(60000);
    connect(counterRateTimer_, &QTimer::timeout, this, &MainWindow::counterRateTick);

    // The engine's notices start and stop the two timers.
    GuiFrontEnd* fe = &ctx_.frontEnd;
    ctx_.engine.onStarted = [fe] { fe->noticeCaptureStarted(); };
    ctx_.engine.onFinished = [fe] { fe->noticeCaptureEnded(); };
    // The end-of-capture notice of a buffer-and-dump capture, on the capture thread: the user's
    // choice is asked (blocking only this thread), "View" replays the chain here, and a "Save to
    // Disk" dump is handed to the window's jobs so the exit sequence waits for it. The hand-over
    // waits until the GUI thread holds the dump, so no exit can run past a dump still writing.
    // The end of a remote capture belongs to the server window.
    ctx_.engine.onEnded = [this] {
        if (ctx_.state.capture.remoteCapture.load()) return;
        auto dump = std::make_shared<std::thread>(handleEndOfCapture(ctx_.state));
        if (!dump->joinable()) return;
        bool adopted = false;
        QMetaObject::invokeMethod(
            this,
            [this, dump, &adopted] {
                runJob([dump] { dump->join(); });
                adopted = true;
            },
            Qt::BlockingQueuedConnection);
        // A window destroyed before it could take the dump: the dump ends here instead.
        if (!adopted) dump->join();
    };
    connect(fe, &GuiFrontEnd::captureStarted, this, &MainWindow::onCaptureStarted);
    connect(fe, &GuiFrontEnd::captureEnded, this, &MainWindow::onCaptureEnded);

    packetView_->setFocus();
}

MainWindow::~MainWindow() {
    jobPool_->waitForDone();
    ctx_.engine.onStarted = nullptr;
    ctx_.engine.onFinished = nullptr;
    ctx_.engine.onEnded = nullptr;
    ctx_.frontEnd.attach(nullptr);
    if (ctx_.mainWindow == this) ctx_.mainWindow = nullptr;
}

// --- commands ----------------------------------------------------------------------------------

void MainWindow::createActions() {
    // The window's own commands: capture, clearing, capture mode and exit.
    setToolbarLook(addCommand(this, "start", tr("&Start"), [this] { startCapture(); }), "start", tr("Start listening"));
    setToolbarLook(addCommand(this, "stop", tr("St&op"), [this] { stopCapture(); }), "stop", tr("Stop"));
    QAction* clear = addCommand(this, "clear", tr("&Clear"), [this] {
        refillCounterList(ctx_.state);
        clearArpList(ctx_.state);
        clearPacketList();
        ctx_.state.capture.rowsAdded = 0;
        ctx_.state.capture.byteTotal = 0;
        refreshCounters();
        refreshArpTable(true);
    });
    setToolbarLook(clear, "clear", tr("Clear screen"));
    QAction* normal = addCommand(this, "normal_mode", tr("Normal mode"), [this] { ctx_.state.capture.bufferAndDump = 0; });
    QAction* buffer =
        addCommand(this, "buffer_and_dump", tr("Buffer and dump!"), [this] { ctx_.state.capture.bufferAndDump = 1; });
    modeGroup_ = new QActionGroup(this);
    for (QAction* a : {normal, buffer}) {
        a->setCheckable(true);
        modeGroup_->addAction(a);
    }
    normal->setChecked(true);
    addCommand(this, "exit", tr("E&xit"), [this] { requestExit(); });
    // The commands that open other windows or run jobs, a group each.
    createCommandActions(ctx_);
}

QAction* MainWindow::action(const char* name) const {
    auto* a = findChild<QAction*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    Q_ASSERT(a);
    return a;
}

void MainWindow::buildMenus() {
    const auto add = [this](QMenu* menu, std::initializer_list<const char*> names) {
        for (const char* name : names) {
            if (name) menu->addAction(action(name));
            else menu->addSeparator();
        }
    };
    QMenu* file = menuBar()->addMenu(tr("&File"));
    add(file, {"import_data", "export_data", "dump_packet_list", nullptr, "print", "print_preview", nullptr, "exit"});

    QMenu* actions = menuBar()->addMenu(tr("&Action"));
    add(actions, {"start", "stop", "decode", "resolve_ips", "remote_listen", "clear"});

    QMenu* options = menuBar()->addMenu(tr("&Options"));
    add(options, {"ports", "adapter", "logging", "manage_rules"});
    QMenu* mode = options->addMenu(tr("Capture mode"));
    add(mode, {"normal_mode", "buffer_and_dump"});
    add(options, {"become_server"});

    QMenu* tools = menuBar()->addMenu(tr("&Tools"));
    add(tools, {"host_lookup", "traceroute", "ping", "whois", "packet_generator"});

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    add(help, {"help_topics", "debug", "about"});

    popup_ = new QMenu(this);
    popup_->setAccessibleName(tr("Packet list menu"));
    add(popup_, {"decode", "save_packet"});
    QMenu* source = popup_->addMenu(tr("Source IP"));
    add(source, {"source_dns_lookup", "source_ping", "source_trace_route", "source_whois"});
    QMenu* destination = popup_->addMenu(tr("Destination IP"));
    add(destination, {"destination_dns_lookup", "destination_ping", "destination_trace_route", "destination_whois"});
    for (QMenu* m : {file, actions, options, mode, tools, help, source, destination}) m->setAccessibleName(plainText(m->title()));
}

void MainWindow::buildToolBar() {
    QToolBar* bar = addToolBar(tr("Toolbar"));
    bar->setObjectName(QStringLiteral("toolbar"));
    bar->setAccessibleName(tr("Toolbar"));
    bar->setMovable(false);
    bar->setIconSize(QSize(32, 32));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Null: a separator.
    const std::initializer_list<const char*> buttons{"start",   "stop",         "clear", nullptr, "decode",     "toolbar_print",
                                                     nullptr,   "adapter",      "manage_rules",   nullptr,     "help_topics"};
    for (const char* name : buttons) {
        if (!name) {
            bar->addSeparator();
            continue;
        }
        QAction* a = action(name);
        bar->addAction(a);
        if (QWidget* w = bar->widgetForAction(a)) w->setAccessibleName(a->toolTip());
    }
}

QTableView* MainWindow::makeListView(const char* name, bool grid) {
    auto* view = new QTableView(this);
    view->setAccessibleName(tr(name));
    // Named by the source text, the same in every language.
    view->setObjectName(QString::fromLatin1(name));
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSortingEnabled(false);
    view->setShowGrid(grid);
    view->setWordWrap(false);
    view->setAlternatingRowColors(false);
    view->verticalHeader()->setVisible(false);
    // Fixed row heights: the view never measures rows, so a million of them cost nothing.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
    view->horizontalHeader()->setSectionsClickable(false);
    view->horizontalHeader()->setHighlightSections(false);
    view->horizontalHeader()->setStretchLastSection(false);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    view->horizontalHeader()->setMinimumSectionSize(kColumnWidthMin);
    QPalette p = view->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    view->setPalette(p);
    return view;
}

void MainWindow::buildCentre() {
    auto* centre = new QWidget(this);
    centre->setAccessibleName(tr("Main area"));
    auto* row = new QHBoxLayout(centre);
    row->setContentsMargins(0, 4, 0, 0);
    row->setSpacing(0);

    auto* left = new QWidget(centre);
    left->setFixedWidth(kTrafficGraphWidth);
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 4, 0);
    leftColumn->setSpacing(2);
    graph_ = new TrafficGraphWidget(left);
    graph_->setObjectName(QStringLiteral("trafficGraph"));
    leftColumn->addWidget(graph_);
    for (int i = 0; i < kStatisticsBoxes; ++i) {
        auto* label = new QLabel(tr(kBoxLabels[i]), left);
        boxes_[i] = new QLineEdit(left);
        boxes_[i]->setReadOnly(true);
        boxes_[i]->setFocusPolicy(Qt::TabFocus);
        boxes_[i]->setAccessibleName(tr(kBoxLabels[i]).remove(QLatin1Char(':')));
        label->setBuddy(boxes_[i]);
        leftColumn->addWidget(label);
        leftColumn->addWidget(boxes_[i]);
    }
    leftColumn->addStretch();
    row->addWidget(left);

    auto* right = new QWidget(centre);
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(0, 0, 0, 0);
    rightColumn->setSpacing(0);
    tabs_ = new QTabBar(right);
    tabs_->setObjectName(QStringLiteral("views"));
    tabs_->setAccessibleName(tr("Views"));
    tabs_->setExpanding(false);
    tabs_->setDrawBase(true);
    for (const char* t : {QT_TR_NOOP("Alerts"), QT_TR_NOOP("Counters"), QT_TR_NOOP("Arp Table")}) tabs_->addTab(tr(t));
    connect(tabs_, &QTabBar::currentChanged, this, &MainWindow::onTabChanged);
    rightColumn->addWidget(tabs_);

    lists_ = new QStackedWidget(right);
    packetView_ = makeListView(QT_TR_NOOP("Alerts"), false);
    counterView_ = makeListView(QT_TR_NOOP("Counters"), true);
    arpView_ = makeListView(QT_TR_NOOP("Arp Table"), true);
    packetModel_ = new PacketListModel(ctx_.state.packets, this);
    counterModel_ = new CounterListModel(ctx_.state.counters, this);
    arpModel_ = new ArpListModel(ctx_.state.arp, this);
    packetView_->setModel(packetModel_);
    counterView_->setModel(counterModel_);
    arpView_->setModel(arpModel_);
    packetArea_ = new PacketListArea(packetView_, packetModel_, ctx_.state.packets, &ctx_.state.ruleTexts, statusBar(), lists_);
    lists_->addWidget(packetArea_);
    lists_->addWidget(counterView_);
    lists_->addWidget(arpView_);
    rightColumn->addWidget(lists_, 1);
    row->addWidget(right, 1);
    setCentralWidget(centre);

    packetView_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(packetView_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const QModelIndex index = packetView_->indexAt(at);
        if (index.isValid()) packetView_->selectRow(index.row());
        popup_->popup(packetView_->viewport()->mapToGlobal(at));
    });
    connect(packetView_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) {
        QAction* decode = action("decode");
        if (decode->isEnabled()) decode->trigger();
    });
}

void MainWindow::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setAccessibleName(tr("Status bar"));
    bar->setSizeGripEnabled(true);
    const int widths[3] = {180, 140, 0};
    const char* names[3] = {QT_TR_NOOP("Capture state"), QT_TR_NOOP("Last message"), QT_TR_NOOP("Packet list figures")};
    for (int part = 0; part < 3; ++part) {
        statusParts_[part] = new TextPartLabel(tr(names[part]), bar);
        statusParts_[part]->setFrameShape(QFrame::Panel);
        statusParts_[part]->setFrameShadow(QFrame::Sunken);
        if (widths[part]) statusParts_[part]->setFixedWidth(widths[part]);
        showCutTextInToolTip(statusParts_[part]);
        bar->addWidget(statusParts_[part], widths[part] ? 0 : 1);
    }
    setStatusText(0, tr("Idle"));

    // Beside the three parts, not one of them: the kernel's drops while a capture runs.
    dropFigure_ = new QLabel(bar);
    dropFigure_->setAccessibleName(tr("Kernel drops"));
    bar->addPermanentWidget(dropFigure_);
    showDropFigure();
}

void MainWindow::showDropFigure() {
    const CaptureStats s = ctx_.engine.stats();
    QString text = tr("Dropped: %1").arg(s.dropped);
    if (s.ifDropped > 0) text += tr(" (interface %1)").arg(s.ifDropped);
    dropFigure_->setText(text);
    dropFigure_->setToolTip(tr("Frames of this capture the kernel dropped: %1 because its buffer was full, "
                               "%2 in the interface")
                                .arg(s.dropped)
                                .arg(s.ifDropped));
}

QString MainWindow::dropFigureText() const { return dropFigure_->text(); }

void MainWindow::setStatusText(int part, const QString& text) {
    if (part < 0 || part > 2) return;
    statusParts_[part]->setText(text);
}

QString MainWindow::statusText(int part) const { return part >= 0 && part < 3 ? statusParts_[part]->text() : QString(); }

QString MainWindow::statisticsText(StatisticsBox box) const { return boxes_[box]->text(); }

// --- lists -------------------------------------------------------------------------------------

void MainWindow::resizeToDefault() {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        resize(760, 480);
        return;
    }
    const QRect area = screen->availableGeometry();
    const WindowSize size =
        defaultMainWindowSize(WindowRect{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()});
    resize(size.width, size.height);
}

int MainWindow::packetViewWidthEstimate() const {
    // The window is not laid out yet: its width less the graph column, the view's frame and the
    // room of a vertical scroll bar.
    const int scrollBar = packetView_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, packetView_);
    return width() - kTrafficGraphWidth - 2 * packetView_->frameWidth() - scrollBar;
}

std::vector<int> MainWindow::alertContentWidths() const {
    // A cell's text is drawn inside the item's margins; the heading's inside the section's, with
    // room for a sort arrow.
    const QFontMetrics cells = packetView_->fontMetrics();
    const QFontMetrics heading = packetView_->horizontalHeader()->fontMetrics();
    const int cellPadding = 2 * (packetView_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, packetView_) + 1) + 6;
    const int headingPadding = packetView_->style()->pixelMetric(QStyle::PM_HeaderMargin) * 2 +
                               packetView_->style()->pixelMetric(QStyle::PM_HeaderMarkSize) + 6;
    std::vector<int> widths;
    for (int c = 0; c < static_cast<int>(kKeyAlertColumns.size()); ++c) {
        const std::span<const char* const> samples = alertColumnSamples(c);
        int widest = 0;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const QString text = QString::fromLatin1(samples[i]);
            widest = std::max(widest, i == 0 ? heading.horizontalAdvance(text) + headingPadding
                                             : cells.horizontalAdvance(text) + cellPadding);
        }
        widths.push_back(widest);
    }
    return widths;
}

void MainWindow::applyColumnWidths() {
    // The default widths were made for a small dialog font, in which a timestamp fills the
    // 70-pixel Timestamp column; a wider font widens the defaults alike, so no row is cut.
    const double scale = defaultWidthScale(*packetView_);
    const auto apply = [this, scale](QTableView* view, std::span<const IntKey> keys) {
        const std::vector<int> widths = readColumnWidths(ctx_.settings, keys, scale);
        for (std::size_t c = 0; c < widths.size(); ++c) view->setColumnWidth(static_cast<int>(c), widths[c]);
    };
    // With no packet-list width stored (a first start) the columns take their content's width
    // and the Info and rule-message columns share the rest of the view.
    const bool anyStored = std::any_of(kKeyAlertColumns.begin(), kKeyAlertColumns.end(),
                                       [this](const IntKey& k) { return hasKey(ctx_.settings, k.section, k.key); });
    if (anyStored) {
        apply(packetView_, kKeyAlertColumns);
    } else {
        const std::vector<int> widths = firstStartAlertWidths(alertContentWidths(), packetViewWidthEstimate());
        for (std::size_t c = 0; c < widths.size(); ++c) packetView_->setColumnWidth(static_cast<int>(c), widths[c]);
    }
    apply(counterView_, kKeyCounterColumns);
    apply(arpView_, kKeyArpColumns);
}

void MainWindow::saveColumnWidths() {
    const auto save = [this](QTableView* view, std::span<const IntKey> keys) {
        std::vector<int> widths;
        for (std::size_t c = 0; c < keys.size(); ++c) widths.push_back(view->columnWidth(static_cast<int>(c)));
        writeColumnWidths(ctx_.settings, keys, widths);
    };
    save(packetView_, kKeyAlertColumns);
    save(counterView_, kKeyCounterColumns);
    save(arpView_, kKeyArpColumns);
}

std::optional<std::size_t> MainWindow::selectedPacketRow() const { return packetArea_->selectedListRow(); }

QString MainWindow::packetCellText(std::size_t row, int column) const { return packetModel_->cellText(row, column); }

void MainWindow::selectPacketRow(std::size_t row) { packetArea_->selectListRow(row); }

bool MainWindow::packetRowShown(std::size_t row) const { return packetArea_->passes(row); }

int MainWindow::currentTab() const { return tabs_->currentIndex(); }
void MainWindow::setCurrentTab(int tab) { tabs_->setCurrentIndex(tab); }

void MainWindow::onTabChanged(int tab) {
    // Status texts go through the front end, which translates them as the core's.
    static const char* const kTexts[3] = {QT_TRANSLATE_NOOP("CoreText", "Showing alerts"),
                                          QT_TRANSLATE_NOOP("CoreText", "Showing counters"),
                                          QT_TRANSLATE_NOOP("CoreText", "Showing ARP table")};
    if (tab < 0 || tab > 2) return;
    lists_->setCurrentIndex(tab);
    ctx_.frontEnd.status(1, kTexts[tab]);
}

void MainWindow::pumpPublishedRows() {
    QScrollBar* bar = packetView_->verticalScrollBar();
    // The list follows the newest row while the user is at its end (or has not scrolled at all);
    // in a sorted view new rows go to their places instead.
    const bool atEnd = bar->value() >= bar->maximum() && !packetModel_->view().order();
    const std::size_t added = packetModel_->announcePublishedRows();
    if (!added) return;
    if (atEnd) packetView_->scrollToBottom();
}

void MainWindow::refreshCounters() { counterModel_->refresh(); }
void MainWindow::refreshArpTable(bool reset) { arpModel_->refresh(reset); }

// --- capture -----------------------------------------------------------------------------------

bool MainWindow::startCapture() {
    if (ctx_.state.capture.stopFlag.load() == 0) return false;
    return ctx_.engine.begin(ctx_.adapter, true);
}

void MainWindow::stopCapture() { ctx_.state.capture.stopFlag.store(1); }

void MainWindow::waitForCaptureEnd() {
    // The engine's end notice comes after running() has turned false; an older capture's notice
    // only wakes the loop to look again. The capture's last calls (status texts, the
    // end-of-capture choice) are served meanwhile.
    while (ctx_.engine.running()) {
        QEventLoop loop;
        connect(&ctx_.frontEnd, &GuiFrontEnd::captureEnded, &loop, &QEventLoop::quit);
        if (ctx_.engine.running()) loop.exec();
    }
    ctx_.engine.join();
}

void MainWindow::serveUntil(const std::function<bool()>& condition) {
    // A pool job's end is said by workEnded on this thread, after its flag is set.
    while (!condition()) {
        QEventLoop loop;
        connect(this, &MainWindow::workEnded, &loop, &QEventLoop::quit);
        if (!condition()) loop.exec();
    }
}

void MainWindow::startOnPool(std::function<void()> work, std::function<void()> ended) {
    QPointer<MainWindow> self(this);
    jobPool_->start([self, work = std::move(work), ended = std::move(ended)] {
        work();
        ended();
        // The window waits for its pool before it goes, so it is still there to be told.
        QMetaObject::invokeMethod(self.data(), [self] { if (self) Q_EMIT self->workEnded(); }, Qt::QueuedConnection);
    });
}

bool MainWindow::pauseCaptureForJob() {
    const bool wasRunning = ctx_.state.capture.stopFlag.load() == 0 && ctx_.engine.running();
    ctx_.state.capture.stopFlag.store(1);
    waitForCaptureEnd();
    return wasRunning;
}

void MainWindow::resumeCapture() { ctx_.engine.begin(ctx_.adapter, false); }

void MainWindow::onCaptureStarted() {
    captured_ = true;
    statisticsTimer_->start();
    counterRateTimer_->start();
    Q_EMIT captureStarted();
}

void MainWindow::onCaptureEnded() {
    // A notice of an older capture that arrives after a new one started changes nothing.
    if (ctx_.engine.running() && ctx_.state.capture.runningFlag.load()) return;
    statisticsTimer_->stop();
    counterRateTimer_->stop();
    showDropFigure();  // the capture's final figures
}

bool MainWindow::statisticsTimerActive() const { return statisticsTimer_->isActive(); }
bool MainWindow::counterRateTimerActive() const { return counterRateTimer_->isActive(); }

void MainWindow::statisticsTick() {
    const StatisticsTick t = corvane::statisticsTick(ctx_.state.capture);
    graph_->addSample(t.graphSample);
    boxes_[Throughput]->setText(QString::fromStdString(t.throughput));
    if (t.peak) boxes_[PeakThroughput]->setText(QString::fromStdString(*t.peak));
    boxes_[PacketCount]->setText(QString::fromStdString(t.packetCount));
    boxes_[Bytes]->setText(QString::fromStdString(t.bytes));
    boxes_[TimeElapsed]->setText(QString::fromStdString(t.elapsed));
    showDropFigure();
}

void MainWindow::counterRateTick() {
    corvane::counterRateTick(ctx_.state);
    counterModel_->refresh();
}

void MainWindow::clearPacketList() {
    if (ctx_.state.packets.size() == 0) return;
    ListClearingDialog dialog(*this);
    dialog.exec();
    if (ctx_.state.packets.size() == 0) {
        captured_ = ctx_.engine.running();
        savedRows_ = 0;
    }
}

bool MainWindow::unsavedCapture() const { return captured_ && ctx_.state.packets.size() > savedRows_; }

void MainWindow::listSaved(std::size_t rows) { savedRows_ = std::max(savedRows_, rows); }

// --- exit --------------------------------------------------------------------------------------

void MainWindow::setCaption(const QString& caption) {
    caption_ = caption;
    setWindowTitle(caption);
}

void MainWindow::bringToFront() {
    if (isMinimized()) showNormal();
    show();
    raise();
    activateWindow();
}

void MainWindow::saveAtExit() {
    saveWindowRect(*this, ctx_.settings, caption_);
    saveColumnWidths();
    saveStateAtExit(ctx_.state, ctx_.settings, {ctx_.adapter, ctx_.adapterDesc}, {ctx_.portsPath, ctx_.rulesPath});
    if (!ctx_.settingsPath.empty()) saveChangedSettings(ctx_.settings, ctx_.settingsPath);
}

void MainWindow::runJob(std::function<void()> work, std::function<void()> cancel) {
    std::erase_if(jobs_, [](const std::shared_ptr<Job>& job) { return job->done.load(); });
    auto job = std::make_shared<Job>();
    job->cancel = std::move(cancel);
    jobs_.push_back(job);
    startOnPool(std::move(work), [job] { job->done.store(true); });
}

bool MainWindow::jobsRunning() const {
    return std::any_of(jobs_.begin(), jobs_.end(), [](const std::shared_ptr<Job>& job) { return !job->done.load(); });
}

void MainWindow::runExitSequence() {
    if (exited_ || exiting_) return;
    exiting_ = true;
    // A message box left open would be destroyed with the window that owns it while its exec()
    // still runs further down the stack.
    closeMessageBoxes();
    ProgramEndingScope ending;
    // Windows of their own (tools, server, decoder) close first, so that what they keep reaches
    // the settings before these are saved; a running tool is told to stop and closes too. Dialogs
    // of running jobs stay until their jobs end.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() && child->isVisible() && !qobject_cast<QDialog*>(child)) child->close();
    }
    ctx_.state.capture.stopFlag.store(1);
    for (auto& job : jobs_)
        if (!job->done.load() && job->cancel) job->cancel();
    waitForPrintJobs(true);
    waitForCaptureEnd();
    serveUntil([this] { return !jobsRunning(); });
    // The tool windows' lookups and runs, cancelled as their windows closed, end by themselves.
    waitForApplicationWorkers();
    if (ctx_.state.packets.size() > 0) clearPacketList();
    saveAtExit();
    exited_ = true;
    Q_EMIT programExited();
}

void MainWindow::exitProgram() {
    runExitSequence();
    if (exited_) close();
}

bool MainWindow::saveListBeforeExit() {
    QString name;
    if (!chooseExportFile(this, name)) return false;
    const std::size_t rows = ctx_.state.packets.size();
    auto job = std::make_shared<ProgressJob>();
    job->fileName = QFile::encodeName(name).toStdString();
    auto sink = ProgressWindow::open(this, job);
    // Not one of the window's jobs: the exit sequence must not cancel the save it waits for.
    auto ok = std::make_shared<std::atomic<int>>(-1);
    startOnPool(
        [state = &ctx_.state, job, sink, ok] {
            std::string error;
            ok->store(exportCaptureFile(*state, job->fileName, job.get(), error) ? 1 : 0);
        },
        [] {});
    serveUntil([ok] { return ok->load() >= 0; });
    if (ok->load() != 1 || job->continueFlag.load() == 0) return false;  // failed or cancelled: stay
    listSaved(rows);
    return true;
}

bool MainWindow::askAboutUnsavedCapture() {
    if (!unsavedCapture() || readInt(ctx_.settings, kKeyAskSaveCapture) == 0) return true;
    QPointer<QMessageBox> box = new QMessageBox(QMessageBox::Question, kMainCaption,
                                                tr("The captured packets in the list have not been saved. "
                                                                   "Save them before the program ends?"),
                                                QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box->setAccessibleName(kMainCaption);
    box->setDefaultButton(QMessageBox::Save);
    box->setEscapeButton(QMessageBox::Cancel);
    for (QAbstractButton* b : box->buttons()) b->setAccessibleName(b->text().remove(QLatin1Char('&')));
    auto* dontAsk = new QCheckBox(tr("Don't ask again"), box);
    dontAsk->setAccessibleName(dontAsk->text());
    box->setCheckBox(dontAsk);
    const int answer = box->exec();
    // The session ended while the box was open: the exit has run already.
    if (!box || exited_ || exiting_) return false;
    const bool askAgain = !dontAsk->isChecked();
    delete box.data();
    if (answer != QMessageBox::Save && answer != QMessageBox::Discard) return false;
    if (!askAgain) writeInt(ctx_.settings, kKeyAskSaveCapture, 0);
    return answer == QMessageBox::Discard || saveListBeforeExit();
}

bool MainWindow::requestExit() {
    if (exited_ || exiting_) return true;
    if (!askAboutUnsavedCapture()) return exited_;
    exitProgram();
    return true;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (exited_) {
        event->accept();
        return;
    }
    if (ctx_.state.capture.runningFlag.load()) {
        showMessage(this, kMainCaption, tr("Packet capture is active.  Please stop capture before exiting program."),
                    MessageIcon::Warning);
        event->ignore();
        return;
    }
    if (exiting_ || !askAboutUnsavedCapture()) {
        event->ignore();
        return;
    }
    runExitSequence();
    if (exited_) event->accept();
    else event->ignore();
}

}  // namespace corvane::gui

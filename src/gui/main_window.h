#pragma once
// The main window: toolbar, menus with every command, the packet-list pop-up, the traffic graph
// and the statistics boxes on the left, the tab bar over the three lists on the right, and the
// three-part status bar. Commands are QActions of the window found by their names (objectName:
// "start", "manage_rules", ...), created with their texts and handlers in createActions and the
// groups of gui/command_actions.h; the menus, the pop-up and the toolbar are built from them.
#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "gui/gui_context.h"

class QAction;
class QActionGroup;
class QLabel;
class QLineEdit;
class QMenu;
class QStackedWidget;
class QTabBar;
class QTableView;
class QThreadPool;
class QTimer;

namespace corvane::gui {

class ArpListModel;
class CounterListModel;
class PacketListArea;
class PacketListModel;
class TextPartLabel;
class TrafficGraphWidget;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    enum Tab { AlertsTab = 0, CountersTab = 1, ArpTab = 2 };
    enum StatisticsBox { Throughput = 0, PeakThroughput, PacketCount, Bytes, TimeElapsed, kStatisticsBoxes };

    explicit MainWindow(GuiContext& context, QWidget* parent = nullptr);
    ~MainWindow() override;

    GuiContext& context() const { return ctx_; }

    void setStatusText(int part, const QString& text);  // GUI thread only
    QString statusText(int part) const;

    // Rows of the packet list in capture order, whatever order the view shows them in.
    std::optional<std::size_t> selectedPacketRow() const;
    QString packetCellText(std::size_t row, int column) const;  // what the list shows
    // Selects the row when the view shows it (the display filter may hide it).
    void selectPacketRow(std::size_t row);
    // True when the display filter lets the list show the row.
    bool packetRowShown(std::size_t row) const;

    int currentTab() const;
    void setCurrentTab(int tab);
    QTableView* packetView() const { return packetView_; }
    PacketListModel* packetModel() const { return packetModel_; }
    // The Alerts page: display filter, Find bar and the sortable packet list.
    PacketListArea* packetArea() const { return packetArea_; }
    QString statisticsText(StatisticsBox box) const;
    // The kernel's drop figure beside the status bar's parts: "Dropped: N", and the interface's
    // own drops behind it when there are any.
    QString dropFigureText() const;
    bool statisticsTimerActive() const;
    bool counterRateTimerActive() const;

    // The Start command: refused while a capture is still running or stopping (false).
    bool startCapture();
    // The Stop command.
    void stopCapture();
    // Stops a running capture and waits for it to end, serving the GUI meanwhile; true when one
    // was running. resumeCapture starts it again without resetting the counters.
    bool pauseCaptureForJob();
    void resumeCapture();
    // Waits (serving the GUI in an event loop until the engine's end notice) until no capture
    // thread runs.
    void waitForCaptureEnd();

    // The row pump, the GUI's step of a frame's road to the screen. The capture and import threads
    // append rows to the core's packet list, which publishes them with a release store of its row
    // count, and tell nobody (GuiFrontEnd::rowsAdded does nothing). On every front-end tick
    // (GuiFrontEnd::tick, kTickMilliseconds) the pump reads that count: the rows published since
    // the last pump reach the list model in one batch (PacketListModel::announcePublishedRows,
    // merged into place under a sort or display filter), and the view follows the newest row
    // while the user is at the list's end. No thread ever waits for the pump.
    void pumpPublishedRows();
    void refreshCounters();
    void refreshArpTable(bool reset);
    // Runs the list-clearing sequence (dialog, capture stopped and restarted) when the list has
    // rows.
    void clearPacketList();

    // One statistics tick and one counter-rate tick, as the timers run them.
    void statisticsTick();
    void counterRateTick();

    // The exit sequence without a question (the end of the session, SIGTERM): open message boxes
    // are closed, the tool windows are told to stop and closed, running jobs are cancelled and
    // waited for, a capture is stopped, the list cleared and everything saved; then the window
    // closes.
    void exitProgram();
    // File > Exit and the close box: first asks about a capture in the list that was never saved
    // (Save / Discard / Cancel, unless the user chose "Don't ask again"); false when the user
    // cancelled, and the program goes on.
    bool requestExit();
    // True when the list holds rows of a capture made since the last Clear that no export has
    // saved since.
    bool unsavedCapture() const;
    // An export of the list's first rows has been written.
    void listSaved(std::size_t rows);
    bool exited() const { return exited_; }
    // Brings the window to the front (a second start of the program asks for this).
    void bringToFront();

    // Runs work on the window's thread pool; the exit sequence calls cancel (when given) of every
    // job still running and waits (serving the GUI) until each has ended before it clears the
    // list. The window waits for its pool before it goes.
    void runJob(std::function<void()> work, std::function<void()> cancel = {});
    bool jobsRunning() const;

    // The caption is the adapter description once the user picks an adapter.
    void setCaption(const QString& caption);

Q_SIGNALS:
    void captureStarted();
    // The exit sequence has run; the program may end.
    void programExited();
    // A piece of work on the window's pool has ended (its job counts as done).
    void workEnded();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createActions();
    QAction* action(const char* name) const;
    void buildMenus();
    void buildToolBar();
    void buildCentre();
    void buildStatusBar();
    QTableView* makeListView(const char* name, bool grid);
    void resizeToDefault();
    void applyColumnWidths();
    int packetViewWidthEstimate() const;
    std::vector<int> alertContentWidths() const;
    void saveColumnWidths();
    void onTabChanged(int tab);
    void onCaptureStarted();
    void onCaptureEnded();
    void saveAtExit();
    void runExitSequence();
    bool askAboutUnsavedCapture();
    // Runs work on the window's pool, then ended there, then says workEnded on the GUI thread.
    void startOnPool(std::function<void()> work, std::function<void()> ended);
    // Serves the GUI (an event loop woken by workEnded) until the condition holds.
    void serveUntil(const std::function<bool()>& condition);
    bool saveListBeforeExit();

    GuiContext& ctx_;
    QActionGroup* modeGroup_ = nullptr;
    QMenu* popup_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QStackedWidget* lists_ = nullptr;
    QTableView* packetView_ = nullptr;
    QTableView* counterView_ = nullptr;
    QTableView* arpView_ = nullptr;
    PacketListModel* packetModel_ = nullptr;
    PacketListArea* packetArea_ = nullptr;
    CounterListModel* counterModel_ = nullptr;
    ArpListModel* arpModel_ = nullptr;
    TrafficGraphWidget* graph_ = nullptr;
    QLineEdit* boxes_[kStatisticsBoxes] = {};
    TextPartLabel* statusParts_[3] = {};
    QLabel* dropFigure_ = nullptr;
    void showDropFigure();
    QTimer* statisticsTimer_ = nullptr;
    QTimer* counterRateTimer_ = nullptr;
    QString caption_;
    struct Job;
    QThreadPool* jobPool_ = nullptr;
    std::vector<std::shared_ptr<Job>> jobs_;
    bool exited_ = false;
    bool exiting_ = false;
    bool captured_ = false;        // a capture has added rows since the last Clear
    std::size_t savedRows_ = 0;    // the rows the last export wrote
};

}  // namespace corvane::gui

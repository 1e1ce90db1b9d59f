#include "gui/traceroute_window.h"

#include <QCloseEvent>

#include "gui/program_ending.h"
#include "gui/widgets/history_combo_box.h"
#include "gui/widgets/tool_result_list.h"
#include "gui/widgets/tool_status_bar.h"
#include "gui/widgets/tool_view_bridge.h"
#include "gui/widgets/tool_window_parts.h"
#include "gui/window_geometry.h"
#include "gui/worker_pool.h"
#include "settings/settings_keys.h"
#include "settings/settings_store.h"

namespace corvane::gui {

namespace {
// Untranslated: also the name the window's position is stored under.
constexpr const char* kCaption = QT_TRANSLATE_NOOP("corvane::gui::TracerouteWindow", "Trace Route");
}  // namespace

TracerouteWindow::TracerouteWindow(SettingsStore& settings, ToolServices services, QWidget* parent,
                                   TraceWorker::Options options)
    : QWidget(parent, Qt::Window), settings_(settings) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr(kCaption));

    host_ = makeHostBox(this, tr("Host Address:"), 260);
    host_->setObjectName(QStringLiteral("hostBox"));

    trace_ = new QPushButton(tr("Trace Route to Host"), this);
    trace_->setObjectName(QStringLiteral("traceButton"));
    trace_->setGeometry(10, 62, 150, 26);
    trace_->setDefault(true);
    trace_->setAccessibleName(tr("Trace Route to Host"));

    copy_ = makeCopyButton(this, tr("Copy the list to the clipboard"), tr("Copy list"));
    copy_->setObjectName(QStringLiteral("copyButton"));

    list_ = new ToolResultList({tr("TTL"), tr("RTT"), tr("IP Address"), tr("Hostname")}, this);
    list_->setObjectName(QStringLiteral("resultList"));
    list_->setAccessibleName(tr("Trace results"));
    list_->loadWidths(settings_, kKeyTraceRouteColumns);
    status_ = new ToolStatusBar(this);
    status_->setPart(0, tr("Idle"));

    host_->load(settings_, kSectionTraceRoute);

    bridge_ = new ToolViewBridge(this);
    if (!services.run) services.run = runOnApplicationWorkers;
    worker_ = std::make_unique<TraceWorker>(*bridge_, std::move(services), options);
    bridge_->setList(&worker_->results());
    connectToolBridge(this, bridge_, trace_, status_, list_);
    // A hop's host name arrives after its row, from a lookup of its own.
    connect(bridge_, &ToolViewBridge::rowTextChanged, list_, &ToolResultList::setRowText);

    connect(trace_, &QPushButton::clicked, this, &TracerouteWindow::pressTrace);
    // Enter in the host box starts a trace; it never aborts a running one.
    connect(host_, &HistoryComboBox::entered, this, [this] {
        if (!worker_->running()) pressTrace();
    });
    connect(copy_, &QToolButton::clicked, this, [this] { copyResultList(worker_->results()); });

    resize(560, 420);
    restoreWindowRect(*this, settings_, kCaption);
}

TracerouteWindow::~TracerouteWindow() {
    host_->save(settings_, kSectionTraceRoute);
    saveWindowRect(*this, settings_, kCaption);
    list_->saveWidths(settings_, kKeyTraceRouteColumns);
}

QString TracerouteWindow::statusText() const { return status_->part(0); }

void TracerouteWindow::startWith(const QString& host) {
    host_->setEditText(host);
    if (!worker_->running()) pressTrace();
}

void TracerouteWindow::pressTrace() {
    if (worker_->running()) {
        worker_->abort();
        return;
    }
    const QString host = host_->hostText();
    host_->remember(host);
    worker_->start(host.toStdString());
}

void TracerouteWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOutToolWindow(this, copy_, list_, status_, 100);
}

void TracerouteWindow::closeEvent(QCloseEvent* event) {
    // While a trace runs the close box leaves the window: the user aborts the trace first. When the
    // program ends, the trace is told to stop (it ends after the hop under way) and the window goes.
    if (worker_->running() && !programEnding()) {
        event->ignore();
        return;
    }
    worker_->abort();
    event->accept();
}

}  // namespace corvane::gui

#include "gui/traceroute_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLabel>

#include "gui/message_box.h"
#include "gui/widgets/history_combo_box.h"
#include "gui/widgets/tool_icons.h"
#include "gui/widgets/tool_result_list.h"
#include "gui/widgets/tool_status_bar.h"
#include "gui/widgets/tool_view_bridge.h"
#include "gui/window_geometry.h"
#include "settings/settings_keys.h"
#include "settings/settings_store.h"

namespace corvane::gui {

namespace {
constexpr const char* kCaption = "Trace Route";
constexpr int kStatusHeight = 19;
}  // namespace

TracerouteWindow::TracerouteWindow(SettingsStore& settings, ToolServices services, QWidget* parent,
                                   TraceWorker::Options options)
    : QWidget(parent, Qt::Window), settings_(settings) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr(kCaption));

    auto* hostLabel = new QLabel(tr("Host Address:"), this);
    hostLabel->setGeometry(10, 8, 260, 18);
    host_ = new HistoryComboBox(this);
    host_->setGeometry(10, 28, 260, 24);
    host_->setAccessibleName(tr("Host Address:"));
    hostLabel->setBuddy(host_);

    trace_ = new QPushButton(tr("Trace Route to Host"), this);
    trace_->setGeometry(10, 62, 150, 26);
    trace_->setDefault(true);
    trace_->setAccessibleName(tr("Trace Route to Host"));

    copy_ = new QToolButton(this);
    copy_->setIcon(copyListIcon());
    copy_->setIconSize(QSize(32, 32));
    copy_->setToolTip(tr("Copy the list to the clipboard"));
    copy_->setAccessibleName(tr("Copy list"));

    list_ = new ToolResultList({tr("TTL"), tr("RTT"), tr("IP Address"), tr("Hostname")}, this);
    list_->setAccessibleName(tr("Trace results"));
    list_->loadWidths(settings_, kKeyTraceRouteColumns);
    status_ = new ToolStatusBar(this);
    status_->setPart(0, tr("Idle"));

    host_->load(settings_, kSectionTraceRoute);

    bridge_ = new ToolViewBridge(this);
    worker_ = std::make_unique<TraceWorker>(*bridge_, std::move(services), options);
    bridge_->setList(&worker_->results());
    connect(bridge_, &ToolViewBridge::captionChanged, trace_, &QPushButton::setText);
    connect(bridge_, &ToolViewBridge::statusChanged, status_, &ToolStatusBar::setPart);
    connect(bridge_, &ToolViewBridge::messageRequested, this, [this](const QString& caption, const QString& text, int icon) {
        showMessage(this, caption, text, static_cast<MessageIcon>(icon));
    });
    connect(bridge_, &ToolViewBridge::cleared, list_, &QTreeWidget::clear);
    connect(bridge_, &ToolViewBridge::rowAppended, list_, &ToolResultList::addRow);
    connect(bridge_, &ToolViewBridge::rowTextChanged, list_, &ToolResultList::setRowText);

    connect(trace_, &QPushButton::clicked, this, &TracerouteWindow::pressTrace);
    connect(copy_, &QToolButton::clicked, this, &TracerouteWindow::copyList);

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

void TracerouteWindow::copyList() {
    QApplication::clipboard()->setText(QString::fromStdString(copyListText(worker_->results().rows())));
}

void TracerouteWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int w = width(), h = height();
    copy_->setGeometry(w - 50, 50, 40, 40);
    list_->setGeometry(0, 100, w, std::max(0, h - 100 - kStatusHeight - 4));
    status_->setGeometry(0, h - kStatusHeight - 4, w, kStatusHeight + 4);
}

void TracerouteWindow::closeEvent(QCloseEvent* event) {
    // While a trace runs the window stays: the user aborts it first.
    if (worker_->running()) {
        event->ignore();
        return;
    }
    event->accept();
}

}  // namespace corvane::gui

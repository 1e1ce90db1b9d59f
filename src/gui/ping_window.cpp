#include "gui/ping_window.h"

#include <algorithm>

#include <QCloseEvent>
#include <QLabel>

#include "gui/widgets/history_combo_box.h"
#include "gui/widgets/tool_result_list.h"
#include "gui/widgets/tool_status_bar.h"
#include "gui/widgets/tool_view_bridge.h"
#include "gui/widgets/tool_window_parts.h"
#include "gui/window_geometry.h"
#include "gui/worker_pool.h"
#include "settings/settings_keys.h"
#include "settings/settings_store.h"
#include "tools/tool_rows.h"

namespace corvane::gui {

namespace {
// Untranslated: also the name the window's position is stored under.
constexpr const char* kCaption = QT_TRANSLATE_NOOP("corvane::gui::PingWindow", "Ping");
}  // namespace

PingWindow::PingWindow(SettingsStore& settings, ToolServices services, QWidget* parent)
    : QWidget(parent, Qt::Window), settings_(settings) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr(kCaption));

    host_ = makeHostBox(this, tr("IP Address to send ping to:"), 220);
    host_->setObjectName(QStringLiteral("hostBox"));

    auto* countLabel = new QLabel(tr("Number of times:"), this);
    countLabel->setGeometry(245, 8, 110, 18);
    count_ = new QLineEdit(this);
    count_->setObjectName(QStringLiteral("countBox"));
    count_->setGeometry(245, 28, 50, 24);
    count_->setAccessibleName(tr("Number of times:"));
    countLabel->setBuddy(count_);
    up_ = new QToolButton(this);
    up_->setArrowType(Qt::UpArrow);
    up_->setGeometry(295, 28, 16, 12);
    up_->setAccessibleName(tr("More times"));
    down_ = new QToolButton(this);
    down_->setArrowType(Qt::DownArrow);
    down_->setGeometry(295, 40, 16, 12);
    down_->setAccessibleName(tr("Fewer times"));

    ping_ = new QPushButton(tr("Ping"), this);
    ping_->setObjectName(QStringLiteral("pingButton"));
    ping_->setGeometry(10, 62, 90, 26);
    ping_->setDefault(true);
    ping_->setAccessibleName(tr("Ping"));

    copy_ = makeCopyButton(this, tr("Copy the list to the clipboard"), tr("Copy list"));
    copy_->setObjectName(QStringLiteral("copyButton"));

    list_ = new ToolResultList({tr("Try"), tr("Responding Host"), tr("Roundtrip Time"), tr("Comment")}, this);
    list_->setObjectName(QStringLiteral("resultList"));
    list_->setAccessibleName(tr("Ping results"));
    list_->loadWidths(settings_, kKeyPingColumns);
    status_ = new ToolStatusBar(this, 240);
    status_->setPart(0, tr("Idle"));

    host_->load(settings_, kSectionPing);
    count_->setText(QString::fromStdString(readText(settings_, kKeyPingNumberOfTimes)));

    bridge_ = new ToolViewBridge(this);
    if (!services.run) services.run = runOnApplicationWorkers;
    worker_ = std::make_unique<PingWorker>(*bridge_, std::move(services));
    bridge_->setList(&worker_->results());
    connectToolBridge(this, bridge_, ping_, status_, list_);

    connect(ping_, &QPushButton::clicked, this, &PingWindow::pressPing);
    // Enter in the host box starts a ping; it never stops a running one.
    connect(host_, &HistoryComboBox::entered, this, [this] {
        if (!worker_->running()) pressPing();
    });
    connect(copy_, &QToolButton::clicked, this, [this] { copyResultList(worker_->results()); });
    connect(up_, &QToolButton::clicked, this, [this] { step(1); });
    connect(down_, &QToolButton::clicked, this, [this] { step(-1); });

    resize(560, 360);
    restoreWindowRect(*this, settings_, kCaption);
}

PingWindow::~PingWindow() = default;

QString PingWindow::statusText(int part) const { return status_->part(part); }

void PingWindow::startWith(const QString& host) {
    host_->setEditText(host);
    if (!worker_->running()) pressPing();
}

void PingWindow::pressPing() {
    if (worker_->running()) {
        worker_->stop();
        return;
    }
    const QString host = host_->hostText();
    host_->remember(host);
    worker_->start(host.toStdString(), count_->text().toStdString());
}

void PingWindow::step(int delta) {
    // The spin range of the box is 1 to 1000.
    const long long value = std::clamp<long long>(pingCountFromText(count_->text().toStdString()) + delta, 1, 1000);
    count_->setText(QString::number(value));
}

void PingWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOutToolWindow(this, copy_, list_, status_, 100);
}

void PingWindow::closeEvent(QCloseEvent* event) {
    worker_->stop();
    host_->save(settings_, kSectionPing);
    saveWindowRect(*this, settings_, kCaption);
    writeText(settings_, kKeyPingNumberOfTimes, count_->text().toStdString());
    list_->saveWidths(settings_, kKeyPingColumns);
    event->accept();
}

}  // namespace corvane::gui

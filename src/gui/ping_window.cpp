#include "gui/ping_window.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLabel>
#include <QMessageBox>

#include "gui/message_box.h"
#include "gui/widgets/history_combo_box.h"
#include "gui/widgets/tool_icons.h"
#include "gui/widgets/tool_result_list.h"
#include "gui/widgets/tool_status_bar.h"
#include "gui/widgets/tool_view_bridge.h"
#include "gui/window_geometry.h"
#include "settings/settings_keys.h"
#include "settings/settings_store.h"
#include "tools/tool_rows.h"

namespace corvane::gui {

namespace {
constexpr const char* kCaption = "Ping";
constexpr int kStatusHeight = 19;
}  // namespace

PingWindow::PingWindow(SettingsStore& settings, ToolServices services, QWidget* parent)
    : QWidget(parent, Qt::Window), settings_(settings) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr(kCaption));

    auto* hostLabel = new QLabel(tr("IP Address to send ping to:"), this);
    hostLabel->setGeometry(10, 8, 220, 18);
    host_ = new HistoryComboBox(this);
    host_->setGeometry(10, 28, 220, 24);
    host_->setAccessibleName(tr("IP Address to send ping to:"));
    hostLabel->setBuddy(host_);

    auto* countLabel = new QLabel(tr("Number of times:"), this);
    countLabel->setGeometry(245, 8, 110, 18);
    count_ = new QLineEdit(this);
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
    ping_->setGeometry(10, 62, 90, 26);
    ping_->setDefault(true);
    ping_->setAccessibleName(tr("Ping"));

    copy_ = new QToolButton(this);
    copy_->setIcon(copyListIcon());
    copy_->setIconSize(QSize(32, 32));
    copy_->setToolTip(tr("Copy the list to the clipboard"));
    copy_->setAccessibleName(tr("Copy list"));

    list_ = new ToolResultList({tr("Try"), tr("Responding Host"), tr("Roundtrip Time"), tr("Comment")}, this);
    list_->setAccessibleName(tr("Ping results"));
    list_->loadWidths(settings_, kKeyPingColumns);
    status_ = new ToolStatusBar(this, 240);
    status_->setPart(0, tr("Idle"));

    host_->load(settings_, kSectionPing);
    count_->setText(QString::fromStdString(readText(settings_, kKeyPingNumberOfTimes)));

    bridge_ = new ToolViewBridge(this);
    worker_ = std::make_unique<PingWorker>(*bridge_, std::move(services));
    bridge_->setList(&worker_->results());
    connect(bridge_, &ToolViewBridge::captionChanged, ping_, &QPushButton::setText);
    connect(bridge_, &ToolViewBridge::statusChanged, status_, &ToolStatusBar::setPart);
    connect(bridge_, &ToolViewBridge::messageRequested, this, [this](const QString& caption, const QString& text, int icon) {
        showMessage(this, caption, text, static_cast<MessageIcon>(icon));
    });
    connect(bridge_, &ToolViewBridge::cleared, list_, &QTreeWidget::clear);
    connect(bridge_, &ToolViewBridge::rowAppended, list_, &ToolResultList::addRow);

    connect(ping_, &QPushButton::clicked, this, &PingWindow::pressPing);
    connect(copy_, &QToolButton::clicked, this, &PingWindow::copyList);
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

void PingWindow::copyList() {
    QApplication::clipboard()->setText(QString::fromStdString(copyListText(worker_->results().rows())));
}

void PingWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int w = width(), h = height();
    copy_->setGeometry(w - 50, 50, 40, 40);
    list_->setGeometry(0, 100, w, std::max(0, h - 100 - kStatusHeight - 4));
    status_->setGeometry(0, h - kStatusHeight - 4, w, kStatusHeight + 4);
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

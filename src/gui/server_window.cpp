#include "gui/server_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "app_state.h"
#include "gui/stored_password.h"
#include "gui/window_geometry.h"
#include "settings/settings_keys.h"
#include "settings/settings_store.h"

namespace corvane::gui {

namespace {
// Untranslated: also the name the window's position is stored under.
constexpr const char* kCaption = QT_TRANSLATE_NOOP("corvane::gui::ServerWindow", "Server");
constexpr const char* kTrayTip = QT_TRANSLATE_NOOP("corvane::gui::ServerWindow", "Corvane (Server Mode)");
}  // namespace

// The server on QtNetwork, whose Debug lines go to the window's list.
class ServerWindow::Transport : public net::QtServerTransport {
public:
    Transport(AppState& state, net::RemoteCaptureSource& source, QListWidget& list)
        : QtServerTransport(state, source), list_(list) {}
    void debug(std::string_view line) override {
        list_.addItem(QString::fromStdString(std::string(line)));
        list_.scrollToBottom();
    }

private:
    QListWidget& list_;
};

ServerWindow::ServerWindow(AppState& state, SettingsStore& settings, QWidget* mainWindow,
                           net::RemoteCaptureSource& source, std::uint16_t port)
    : QWidget(mainWindow, Qt::Window), settings_(settings), mainWindow_(mainWindow) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr(kCaption));

    user_ = new QLineEdit(this);
    user_->setMaxLength(static_cast<int>(kKeyServerUser.longest));
    user_->setAccessibleName(tr("Authorized User:"));
    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("passwordBox"));
    password_->setEchoMode(QLineEdit::Password);
    password_->setMaxLength(static_cast<int>(kKeyServerPassword.longest));
    password_->setAccessibleName(tr("Password:"));
    timeout_ = new QLineEdit(this);
    timeout_->setMaxLength(static_cast<int>(kKeyServerTimeout.longest));
    timeout_->setAccessibleName(tr("Max capture time:"));
    auto* up = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    up->setAccessibleName(tr("Longer"));
    auto* down = new QToolButton(this);
    down->setArrowType(Qt::DownArrow);
    down->setAccessibleName(tr("Shorter"));
    for (QToolButton* b : {up, down}) b->setFixedSize(16, 12);
    debug_ = new QListWidget(this);
    debug_->setObjectName(QStringLiteral("debugList"));
    debug_->setAccessibleName(tr("Debug"));
    minimize_ = new QPushButton(tr("Minimize"), this);
    minimize_->setObjectName(QStringLiteral("minimizeButton"));
    minimize_->setDefault(true);
    minimize_->setAccessibleName(tr("Minimize"));
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setAccessibleName(tr("Cancel"));

    auto* grid = new QGridLayout;
    auto addRow = [&](int row, const QString& text, QWidget* box) {
        auto* label = new QLabel(text, this);
        label->setBuddy(box);
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
    };
    addRow(0, tr("Authorized User:"), user_);
    addRow(1, tr("Password:"), password_);
    auto* spin = new QVBoxLayout;
    spin->setSpacing(0);
    spin->addWidget(up);
    spin->addWidget(down);
    auto* timeRow = new QHBoxLayout;
    timeRow->addWidget(timeout_);
    timeRow->addLayout(spin);
    timeRow->addWidget(new QLabel(tr("sec"), this));
    timeRow->addStretch();
    auto* timeLabel = new QLabel(tr("Max capture time:"), this);
    timeLabel->setBuddy(timeout_);
    grid->addWidget(timeLabel, 2, 0);
    grid->addLayout(timeRow, 2, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(minimize_);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(grid, 1);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(new QLabel(tr("Debug"), this));
    layout->addWidget(debug_, 1);

    // The boxes hold the settings; a protected password that cannot be opened leaves its box
    // empty and the stored value as it is.
    user_->setText(QString::fromStdString(readText(settings_, kKeyServerUser)));
    passwordUnreadable_ = !loadStoredPassword(*password_, settings_, kKeyServerPassword);
    timeout_->setText(QString::fromStdString(readText(settings_, kKeyServerTimeout)));

    tray_ = new QSystemTrayIcon(this);
    tray_->setObjectName(QStringLiteral("trayIcon"));
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull()) icon = QIcon(QStringLiteral(":/icons/corvane.png"));
    if (icon.isNull() || icon.availableSizes().isEmpty()) icon = style()->standardIcon(QStyle::SP_ComputerIcon);
    tray_->setIcon(icon);
    tray_->setToolTip(tr(kTrayTip));
    connect(tray_, &QSystemTrayIcon::activated, this, &ServerWindow::trayActivated);
    if (trayAvailable()) tray_->show();

    transport_ = std::make_unique<Transport>(state, source, *debug_);
    boxesChanged();
    for (QLineEdit* box : {user_, password_, timeout_}) connect(box, &QLineEdit::textChanged, this, &ServerWindow::boxesChanged);
    auto stepTime = [this](int delta) {
        const long long now = leadingDecimal(timeout_->text().toStdString());
        timeout_->setText(QString::number(std::max<long long>(0, now + delta)));
    };
    connect(up, &QToolButton::clicked, this, [stepTime] { stepTime(1); });
    connect(down, &QToolButton::clicked, this, [stepTime] { stepTime(-1); });
    connect(minimize_, &QPushButton::clicked, this, &ServerWindow::minimize);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);

    resize(420, 360);
    centreOnScreen(*this);
    transport_->listen(port);
}

ServerWindow::~ServerWindow() = default;

std::uint16_t ServerWindow::listeningPort() const { return transport_->port(); }

void ServerWindow::boxesChanged() {
    // The protocol always uses what the boxes hold at the moment of use.
    RemoteServerSettings& s = transport_->server().settings;
    s.user = user_->text().toStdString();
    s.password = password_->text().toStdString();
    s.timeout = timeout_->text().toStdString();
}

void ServerWindow::minimize() {
    if (trayAvailable()) {
        tray_->show();
        hide();
        if (mainWindow_) mainWindow_->hide();
        return;
    }
    // Without a notification area nothing could bring hidden windows back.
    if (mainWindow_) mainWindow_->showMinimized();
    showMinimized();
}

void ServerWindow::trayActivated(QSystemTrayIcon::ActivationReason reason) {
    if (reason != QSystemTrayIcon::Trigger) return;
    if (mainWindow_) mainWindow_->showNormal();
    showNormal();
    raise();
    activateWindow();
}

void ServerWindow::closeEvent(QCloseEvent* event) {
    transport_->shutDown();
    tray_->hide();
    writeText(settings_, kKeyServerUser, user_->text().toStdString());
    saveStoredPassword(*password_, passwordUnreadable_, settings_, kKeyServerPassword);
    writeText(settings_, kKeyServerTimeout, timeout_->text().toStdString());
    if (mainWindow_ && !mainWindow_->isVisible()) mainWindow_->show();
    event->accept();
}

}  // namespace corvane::gui

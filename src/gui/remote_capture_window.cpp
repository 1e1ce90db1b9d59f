#include "gui/remote_capture_window.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app_state.h"
#include "gui/qt_text.h"
#include "gui/stored_password.h"
#include "gui/window_geometry.h"
#include "net/remote_transport.h"
#include "settings/settings_keys.h"
#include "settings/settings_store.h"

namespace corvane::gui {

namespace {
// Untranslated: also the name the window's position is stored under.
constexpr const char* kCaption = QT_TRANSLATE_NOOP("corvane::gui::RemoteCaptureWindow", "Remote Capture");
}  // namespace

// The client on QtNetwork, showing its state in the dialog's controls. Totals above what a
// progress bar counts are shown in kilobytes.
class RemoteCaptureWindow::Transport : public net::QtClientTransport {
public:
    Transport(AppState& state, RemoteCaptureWindow& window) : QtClientTransport(state), w_(window) {}

    void status(std::string_view text) override { w_.status_->setText(utf8(text)); }
    void progressRange(std::int64_t maximum) override {
        scale_ = maximum > std::numeric_limits<int>::max() ? 1024 : 1;
        w_.progress_->setRange(0, static_cast<int>(maximum / scale_));
    }
    void progress(std::int64_t value) override { w_.progress_->setValue(static_cast<int>(value / scale_)); }
    void controls(const ClientControls& c) override {
        w_.connect_->setEnabled(c.connectEnabled);
        w_.capture_->setEnabled(c.captureEnabled);
        w_.capture_->setText(utf8(c.captureCaption));
        w_.capture_->setAccessibleName(utf8(c.captureCaption));
    }

private:
    RemoteCaptureWindow& w_;
    std::int64_t scale_ = 1;
};

RemoteCaptureWindow::RemoteCaptureWindow(AppState& state, SettingsStore& settings, QWidget* parent, std::uint16_t port)
    : QDialog(parent), settings_(settings), port_(port) {
    setWindowTitle(tr(kCaption));

    address_ = new QLineEdit(this);
    address_->setObjectName(QStringLiteral("addressBox"));
    address_->setMaxLength(static_cast<int>(kKeyRemoteIp.longest));
    address_->setAccessibleName(tr("IP Address:"));
    login_ = new QLineEdit(this);
    login_->setObjectName(QStringLiteral("loginBox"));
    login_->setMaxLength(static_cast<int>(kKeyRemoteUser.longest));
    login_->setAccessibleName(tr("Login:"));
    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("passwordBox"));
    password_->setEchoMode(QLineEdit::Password);
    password_->setMaxLength(static_cast<int>(kKeyRemotePassword.longest));
    password_->setAccessibleName(tr("Password:"));
    connect_ = new QPushButton(tr("Connect"), this);
    connect_->setObjectName(QStringLiteral("connectButton"));
    connect_->setAccessibleName(tr("Connect"));
    connect_->setAutoDefault(false);
    capture_ = new QPushButton(tr("Capture"), this);
    capture_->setObjectName(QStringLiteral("captureButton"));
    capture_->setAccessibleName(tr("Capture"));
    capture_->setEnabled(false);
    capture_->setAutoDefault(false);
    auto* close = new QPushButton(tr("Close"), this);
    close->setAccessibleName(tr("Close"));
    close->setAutoDefault(false);
    status_ = new QLabel(tr("Idle"), this);
    status_->setObjectName(QStringLiteral("statusLine"));
    status_->setAccessibleName(tr("Status"));
    status_->setFrameShape(QFrame::StyledPanel);
    status_->setFrameShadow(QFrame::Sunken);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("progressBar"));
    progress_->setAccessibleName(tr("Download progress"));
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setTextVisible(false);

    auto* form = new QFormLayout;
    form->addRow(tr("IP Address:"), address_);
    form->addRow(tr("Login:"), login_);
    form->addRow(tr("Password:"), password_);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(connect_);
    buttons->addWidget(capture_);
    buttons->addWidget(close);
    buttons->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(form, 1);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(status_);
    layout->addWidget(progress_);

    address_->setText(QString::fromStdString(readText(settings_, kKeyRemoteIp)));
    login_->setText(QString::fromStdString(readText(settings_, kKeyRemoteUser)));
    passwordUnreadable_ = !loadStoredPassword(*password_, settings_, kKeyRemotePassword);

    transport_ = std::make_unique<Transport>(state, *this);
    connect(connect_, &QPushButton::clicked, this,
            [this] { transport_->client().connect(address_->text().toStdString(), port_); });
    connect(capture_, &QPushButton::clicked, this, [this] {
        transport_->client().captureButton(login_->text().toStdString(), password_->text().toStdString());
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    resize(380, 200);
    centreOnScreen(*this);
}

RemoteCaptureWindow::~RemoteCaptureWindow() {
    saveSettings();
    if (transport_) transport_->client().shutDown();
}

void RemoteCaptureWindow::saveSettings() {
    if (saved_) return;
    saved_ = true;
    writeText(settings_, kKeyRemoteIp, address_->text().toStdString());
    writeText(settings_, kKeyRemoteUser, login_->text().toStdString());
    // A stored password that could not be opened stays unless the user typed a new one.
    saveStoredPassword(*password_, passwordUnreadable_, settings_, kKeyRemotePassword);
}

void RemoteCaptureWindow::done(int result) {
    saveSettings();
    transport_->client().shutDown();
    QDialog::done(result);
}

}  // namespace corvane::gui

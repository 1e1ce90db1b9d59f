/*
 * Resolves the typed host on a worker thread and shows the answer in read-only boxes, so the
 * window stays usable meanwhile. A set relay_ is what marks a lookup as running: startLookup
 * creates it, the worker posts its result through it to answered, and cancelLookup detaches and
 * drops it. An answer, a press of Cancel, a new startWith, closing and destruction all end a
 * lookup through cancelLookup, which also puts the button back to "Resolve". History and window
 * position are read in the constructor and stored in closeEvent.
 */
#include "gui/host_lookup_window.h"


#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "gui/gui_relay.h"
#include "gui/worker_pool.h"
#include "gui/message_box.h"
#include "gui/qt_text.h"
#include "gui/widgets/history_combo_box.h"
#include "gui/window_geometry.h"
#include "settings/settings_keys.h"
#include "settings/settings_store.h"
#include "tools/socket_errors.h"
#include "tools/tool_rows.h"

namespace corvane::gui {

namespace {
// Untranslated: also the name the window's position is stored under.
constexpr const char* kCaption = QT_TRANSLATE_NOOP("corvane::gui::HostLookupWindow", "Host Lookup");

// The boxes show one line per line; the texts end their lines with "\r\n".
QString lines(const std::string& text) {
    // For example, "a\r\nb\r\n" becomes "a\nb\n".
    QString shown = QString::fromStdString(text);
    shown.remove(QLatin1Char('\r'));
    return shown;
}
}  // namespace

// Keeps a reference to settings, which must outlive the window; the lookup function is held by
// value.
HostLookupWindow::HostLookupWindow(SettingsStore& settings, HostLookup lookup, QWidget* parent)
    : QWidget(parent, Qt::Window), settings_(settings), lookup_(std::move(lookup)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr(kCaption));

    auto* grid = new QGridLayout(this);
    auto* hostLabel = new QLabel(tr("Hostname or IP address:"), this);
    host_ = new HistoryComboBox(this);
    host_->setObjectName(QStringLiteral("hostBox"));
    host_->setAccessibleName(tr("Hostname or IP address:"));
    hostLabel->setBuddy(host_);
    resolve_ = new QPushButton(tr("Resolve"), this);
    resolve_->setObjectName(QStringLiteral("resolveButton"));
    resolve_->setDefault(true);
    resolve_->setAccessibleName(tr("Resolve"));
    auto* close = new QPushButton(tr("Close"), this);
    close->setAccessibleName(tr("Close"));

    official_ = new QLineEdit(this);
    official_->setObjectName(QStringLiteral("officialNameBox"));
    official_->setReadOnly(true);
    official_->setAccessibleName(tr("Official name:"));
    aliases_ = new QPlainTextEdit(this);
    aliases_->setReadOnly(true);
    aliases_->setAccessibleName(tr("Host aliases:"));
    addresses_ = new QPlainTextEdit(this);
    addresses_->setObjectName(QStringLiteral("addressesBox"));
    addresses_->setReadOnly(true);
    addresses_->setAccessibleName(tr("Host addresses:"));

    grid->addWidget(hostLabel, 0, 0);
    grid->addWidget(host_, 0, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(resolve_);
    buttons->addWidget(close);
    grid->addLayout(buttons, 0, 2);
    int row = 1;
    // Fills rows 1 to 3 under the host row. The boxes span two columns to reach below the buttons,
    // and rows 2 and 3, the multi-line ones, take the spare height.
    for (auto [text, box] : {std::pair<const char*, QWidget*>{"Official name:", official_},
                             {"Host aliases:", aliases_},
                             {"Host addresses:", addresses_}}) {
        // lupdate finds only literal texts, not this variable; the same texts stand as literals in
        // the setAccessibleName calls above, so a changed label must be changed there too.
        auto* label = new QLabel(tr(text), this);
        label->setBuddy(box);
        grid->addWidget(label, row, 0, Qt::AlignTop);
        grid->addWidget(box, row, 1, 1, 2);
        ++row;
    }
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(2, 1);
    grid->setRowStretch(3, 1);

    host_->load(settings_, kSectionDnsLookup);
    connect(resolve_, &QPushButton::clicked, this, &HostLookupWindow::pressResolve);
    // Enter in the host box starts a lookup; it never cancels a running one.
    connect(host_, &HistoryComboBox::entered, this, [this] {
        if (!relay_) startLookup();
    });
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    // The default size comes first, so that it cannot overwrite a restored rectangle.
    resize(480, 320);
    restoreWindowRect(*this, settings_, kCaption);
}

// A window can be destroyed with its parent without a closeEvent, so the relay is detached here
// too. The button is still there to be relabelled, as QWidget deletes the children after this
// body.
HostLookupWindow::~HostLookupWindow() { cancelLookup(); }

void HostLookupWindow::startWith(const QString& host) {
    // startLookup replaces relay_ without detaching the old one, so an earlier lookup must be
    // cancelled first or its answer could still come in.
    cancelLookup();
    host_->setEditText(host);
    startLookup();
}

void HostLookupWindow::pressResolve() {
    if (relay_) {
        cancelLookup();
        return;
    }
    startLookup();
}

void HostLookupWindow::startLookup() {
    official_->clear();
    aliases_->clear();
    addresses_->clear();
    const QString text = host_->hostText();
    host_->remember(text);
    resolve_->setText(tr("Cancel"));
    resolve_->setAccessibleName(tr("Cancel"));
    relay_ = std::make_shared<GuiRelay>(this);
    // The name service blocks; a cancelled lookup runs to its end on the application's workers and
    // its answer is dropped.
    runOnApplicationWorkers([this, relay = relay_, lookup = lookup_, text = text.toStdString()] {
        // On the worker, where the window may already be gone: only the copied function, text and
        // relay are used, and this is merely passed on to the posted call.
        HostLookupResult result = lookup(text);
        relay->post([this, result = std::move(result)] { answered(result); });
    });
}

void HostLookupWindow::cancelLookup() {
    if (!relay_) return;
    // The worker shares ownership of the relay, so a reset alone would leave it able to deliver;
    // detaching has to come first.
    relay_->detach();
    relay_.reset();
    resolve_->setText(tr("Resolve"));
    resolve_->setAccessibleName(tr("Resolve"));
}

void HostLookupWindow::answered(const HostLookupResult& result) {
    // Comes before the error check, so that success and failure alike leave the window ready for
    // the next lookup. On an error the boxes stay empty, as startLookup cleared them.
    cancelLookup();
    if (result.error) {
        showMessage(this, latin1(kToolCaption),
                    QString::fromStdString(socketErrorText(result.error)), MessageIcon::Error);
        return;
    }
    official_->setText(QString::fromStdString(result.answer.officialName));
    addresses_->setPlainText(lines(hostAddressesText(result.answer)));
    aliases_->setPlainText(lines(hostAliasesText(result.answer)));
    QApplication::beep();
}

void HostLookupWindow::closeEvent(QCloseEvent* event) {
    cancelLookup();
    saveWindowRect(*this, settings_, kCaption);
    host_->save(settings_, kSectionDnsLookup);
    event->accept();
}

}  // namespace corvane::gui

#include "gui/whois_window.h"

#include <atomic>

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLabel>
#include <QTextCursor>

#include "gui/core_texts.h"
#include "gui/gui_relay.h"
#include "gui/worker_pool.h"
#include "gui/qt_text.h"
#include "gui/widgets/history_combo_box.h"
#include "gui/widgets/tool_status_bar.h"
#include "gui/widgets/tool_window_parts.h"
#include "gui/window_geometry.h"
#include "settings/settings_keys.h"
#include "settings/settings_store.h"
#include "tools/whois_text.h"

namespace corvane::gui {

namespace {
// Untranslated: also the name the window's position is stored under.
constexpr const char* kCaption = QT_TRANSLATE_NOOP("corvane::gui::WhoisWindow", "Whois");

// The result box shows one line per line; the answer keeps its "\r\n" for the clipboard.
QString shownText(const std::string& piece) {
    QString text = latin1(piece);
    text.remove(QLatin1Char('\r'));
    return text;
}
}  // namespace

// One lookup: its thread reports through the relay and stops when cancelled is set.
struct WhoisWindow::Run {
    explicit Run(QObject* window) : relay(std::make_shared<GuiRelay>(window)) {}
    std::shared_ptr<GuiRelay> relay;
    std::atomic<bool> cancelled{false};
};

WhoisWindow::WhoisWindow(SettingsStore& settings, QWidget* parent, WhoisOptions options)
    : QWidget(parent, Qt::Window), settings_(settings), options_(options) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr(kCaption));

    query_ = makeHostBox(this, tr("Domain Name / IP Address:"), 280);
    query_->setObjectName(QStringLiteral("queryBox"));

    auto* serverLabel = new QLabel(tr("Whois Server:"), this);
    serverLabel->setGeometry(10, 60, 280, 18);
    server_ = new QComboBox(this);
    server_->setObjectName(QStringLiteral("serverBox"));
    server_->setGeometry(10, 80, 280, 24);
    server_->setAccessibleName(tr("Whois Server:"));
    serverLabel->setBuddy(server_);
    // Each entry as whoisServerEntry writes it (label, blank, host in parentheses), translated.
    for (int i = 0; i < kWhoisServerCount; ++i) {
        server_->addItem(tr("%1 (%2)").arg(coreText(whoisServerLabel(i)),
                                          QString::fromStdString(whoisServerHost(settings_, i))));
    }
    // A stored selection outside the list leaves it without one.
    server_->setCurrentIndex(readInt(settings_, kKeyWhoisSelectedServer));
    if (server_->currentIndex() != readInt(settings_, kKeyWhoisSelectedServer)) server_->setCurrentIndex(-1);

    lookup_ = new QPushButton(tr("Lookup"), this);
    lookup_->setObjectName(QStringLiteral("lookupButton"));
    lookup_->setGeometry(300, 80, 80, 24);
    lookup_->setDefault(true);
    lookup_->setAccessibleName(tr("Lookup"));

    copy_ = makeCopyButton(this, tr("Copy the answer to the clipboard"), tr("Copy text"));
    copy_->setObjectName(QStringLiteral("copyButton"));

    result_ = new QPlainTextEdit(this);
    result_->setObjectName(QStringLiteral("resultBox"));
    result_->setReadOnly(true);
    result_->setLineWrapMode(QPlainTextEdit::NoWrap);
    result_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    result_->setAccessibleName(tr("Whois answer"));
    status_ = new ToolStatusBar(this);
    status_->setPart(0, tr("Idle"));

    query_->load(settings_, kSectionWhois);

    connect(lookup_, &QPushButton::clicked, this, &WhoisWindow::pressLookup);
    // Enter in the query box starts a lookup; it never cancels a running one.
    connect(query_, &HistoryComboBox::entered, this, [this] {
        if (!running_) startLookup();
    });
    connect(copy_, &QToolButton::clicked, this,
            [this] { QApplication::clipboard()->setText(latin1(answer_)); });

    resize(600, 460);
    restoreWindowRect(*this, settings_, kCaption);
}

WhoisWindow::~WhoisWindow() { cancelLookup(); }

QString WhoisWindow::statusText() const { return status_->part(0); }

void WhoisWindow::startWith(const QString& query) {
    cancelLookup();
    query_->setEditText(query);
    server_->setCurrentIndex(kWhoisIpAddressServer);
    startLookup();
}

void WhoisWindow::pressLookup() {
    if (running_) {
        cancelLookup();
        status_->setPart(0, latin1(kWhoisCancelledText));
        return;
    }
    startLookup();
}

void WhoisWindow::startLookup() {
    // Without a selection the first server is asked, as the command line does.
    const int index = server_->currentIndex() >= 0 ? server_->currentIndex() : 0;
    const std::string host = whoisServerHost(settings_, index);
    // A configured server may name its port ("host:port"); otherwise port 43.
    const WhoisServer server = parseWhoisServer(host, nullptr).value_or(WhoisServer{host, kWhoisPort});
    const QString query = query_->hostText();
    query_->remember(query);

    lookup_->setText(tr("Cancel"));
    lookup_->setAccessibleName(tr("Cancel"));
    status_->setPart(0, tr("Looking up host..."));
    answer_.clear();
    result_->clear();

    running_ = std::make_shared<Run>(this);
    WhoisOptions options = options_;
    options.cancelled = &running_->cancelled;
    runOnApplicationWorkers([this, run = running_, server, query = query.toStdString(), options] {
        // Runs on a worker thread: everything for the window goes through the relay, which
        // drops it once the window has cancelled this lookup or gone.
        WhoisEvents events;
        events.status = [&](std::string_view text) {
            run->relay->post([this, t = QString::fromStdString(std::string(text))] { status_->setPart(0, t); });
        };
        events.text = [&](std::string_view piece) {
            run->relay->post([this, p = std::string(piece)] { appendAnswer(p); });
        };
        runWhois(server, query, events, options);
        run->relay->post([this] { lookupEnded(); });
    });
}

void WhoisWindow::appendAnswer(const std::string& piece) {
    answer_ += piece;
    QTextCursor end(result_->document());
    end.movePosition(QTextCursor::End);
    end.insertText(shownText(piece));
}

void WhoisWindow::lookupEnded() {
    running_.reset();
    lookup_->setText(tr("Lookup"));
    lookup_->setAccessibleName(tr("Lookup"));
}

void WhoisWindow::cancelLookup() {
    if (!running_) return;
    running_->cancelled = true;
    running_->relay->detach();
    lookupEnded();
}

void WhoisWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The server box takes the room above the answer.
    layOutToolWindow(this, copy_, result_, status_, 125);
}

void WhoisWindow::closeEvent(QCloseEvent* event) {
    cancelLookup();
    query_->save(settings_, kSectionWhois);
    saveWindowRect(*this, settings_, kCaption);
    writeInt(settings_, kKeyWhoisSelectedServer, server_->currentIndex());
    event->accept();
}

}  // namespace corvane::gui

#pragma once
// The "Whois" window: asks one of five registry servers about a name or an address and shows the
// answer. The lookup runs on the application's workers, so a slow server never holds up the window;
// while it runs the Lookup button reads "Cancel" and ends it.
#include <memory>
#include <string>

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include "platform/whois_client.h"

namespace corvane {
struct SettingsStore;
}

namespace corvane::gui {

class GuiRelay;
class HistoryComboBox;
class ToolStatusBar;

class WhoisWindow : public QWidget {
    Q_OBJECT
public:
    WhoisWindow(SettingsStore& settings, QWidget* parent = nullptr, WhoisOptions options = {});
    ~WhoisWindow() override;

    // The pop-up's hand-over: the text goes into the query box, the "IP Addresses" server is
    // selected and the lookup starts.
    void startWith(const QString& query);
    QString statusText() const;
    // The answer as received, with its lines ended by "\r\n".
    const std::string& answerText() const { return answer_; }
    bool lookingUp() const { return running_ != nullptr; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct Run;
    void pressLookup();
    void startLookup();
    void cancelLookup();
    void appendAnswer(const std::string& piece);
    void lookupEnded();

    SettingsStore& settings_;
    WhoisOptions options_;
    HistoryComboBox* query_;
    QComboBox* server_;
    QPushButton* lookup_;
    QToolButton* copy_;
    QPlainTextEdit* result_;
    ToolStatusBar* status_;
    std::string answer_;
    std::shared_ptr<Run> running_;
};

}  // namespace corvane::gui

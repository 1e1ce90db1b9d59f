#pragma once
// The "Host Lookup" window: resolves a name to its addresses, or an IPv4 address to its name,
// through the system's name service, on the application's workers. While a lookup runs, "Resolve" reads
// "Cancel" and abandons it.
#include <functional>
#include <memory>
#include <string>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include "tools/host_answer.h"

namespace corvane {
struct SettingsStore;
}

namespace corvane::gui {

class GuiRelay;
class HistoryComboBox;

using HostLookup = std::function<HostLookupResult(const std::string& text)>;

class HostLookupWindow : public QWidget {
    Q_OBJECT
public:
    HostLookupWindow(SettingsStore& settings, HostLookup lookup, QWidget* parent = nullptr);
    ~HostLookupWindow() override;

    // The pop-up's hand-over: the text goes into the host box and the lookup starts.
    void startWith(const QString& host);
    bool lookingUp() const { return relay_ != nullptr; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void pressResolve();
    void startLookup();
    void cancelLookup();
    void answered(const HostLookupResult& result);

    SettingsStore& settings_;
    HostLookup lookup_;
    HistoryComboBox* host_;
    QPushButton* resolve_;
    QLineEdit* official_;
    QPlainTextEdit* aliases_;
    QPlainTextEdit* addresses_;
    std::shared_ptr<GuiRelay> relay_;
};

}  // namespace corvane::gui

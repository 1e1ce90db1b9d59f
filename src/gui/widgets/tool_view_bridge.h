#pragma once
// Brings what a ping or traceroute worker reports (from its own thread and from reverse-lookup
// threads) to the tool window's thread as queued signals. The worker calls it under its lock, so
// it copies the row out of the worker's result list right there and never waits on the window.
#include <string_view>

#include <QObject>
#include <QStringList>

#include "tools/result_list.h"
#include "tools/tool_view.h"

namespace corvane::gui {

class ToolViewBridge : public QObject, public ToolView {
    Q_OBJECT
public:
    explicit ToolViewBridge(QObject* parent = nullptr) : QObject(parent) {}
    // The worker's list, read when a row is added or changed.
    void setList(const ResultList* list) { list_ = list; }

    void caption(std::string_view text) override;
    void status(int part, std::string_view text) override;
    void message(std::string_view caption, std::string_view text, MessageIcon icon) override;
    void listCleared() override;
    void rowAdded(std::size_t index) override;
    void textChanged(std::size_t index, int textColumn) override;

Q_SIGNALS:
    void captionChanged(const QString& text);
    void statusChanged(int part, const QString& text);
    void messageRequested(const QString& caption, const QString& text, int icon);
    void cleared();
    void rowAppended(int image, int number, const QStringList& texts);
    void rowTextChanged(int row, int textColumn, const QString& text);

private:
    const ResultList* list_ = nullptr;
};

}  // namespace corvane::gui

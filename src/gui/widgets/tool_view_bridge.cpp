#include "gui/widgets/tool_view_bridge.h"

namespace corvane::gui {

namespace {
QString qs(std::string_view t) { return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())); }
}  // namespace

void ToolViewBridge::caption(std::string_view text) { Q_EMIT captionChanged(qs(text)); }
void ToolViewBridge::status(int part, std::string_view text) { Q_EMIT statusChanged(part, qs(text)); }
void ToolViewBridge::message(std::string_view caption, std::string_view text, MessageIcon icon) {
    Q_EMIT messageRequested(qs(caption), qs(text), static_cast<int>(icon));
}
void ToolViewBridge::listCleared() { Q_EMIT cleared(); }

void ToolViewBridge::rowAdded(std::size_t index) {
    if (!list_) return;
    const ResultRow row = list_->row(index);
    QStringList texts;
    for (const std::string& t : row.texts) texts << QString::fromStdString(t);
    Q_EMIT rowAppended(static_cast<int>(row.image), row.number, texts);
}

void ToolViewBridge::textChanged(std::size_t index, int textColumn) {
    if (!list_ || textColumn < 1 || textColumn > 3) return;
    const ResultRow row = list_->row(index);
    Q_EMIT rowTextChanged(static_cast<int>(index), textColumn,
                          QString::fromStdString(row.texts[static_cast<std::size_t>(textColumn - 1)]));
}

void ToolViewBridge::finished() { Q_EMIT workerFinished(); }

}  // namespace corvane::gui

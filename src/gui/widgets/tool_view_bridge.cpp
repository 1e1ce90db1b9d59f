#include "gui/widgets/tool_view_bridge.h"

#include "gui/core_texts.h"
#include "gui/qt_text.h"

namespace corvane::gui {

// The workers' fixed texts are translated; a text they composed (a host name in it) shows as it is.
void ToolViewBridge::caption(std::string_view text) { Q_EMIT captionChanged(coreTextUtf8(text)); }
void ToolViewBridge::status(int part, std::string_view text) { Q_EMIT statusChanged(part, coreTextUtf8(text)); }
void ToolViewBridge::message(std::string_view caption, std::string_view text, MessageIcon icon) {
    Q_EMIT messageRequested(coreTextUtf8(caption), coreTextUtf8(text), static_cast<int>(icon));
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

}  // namespace corvane::gui

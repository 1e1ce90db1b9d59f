#include "gui/widgets/tool_window_parts.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "gui/message_box.h"
#include "gui/widgets/history_combo_box.h"
#include "gui/widgets/tool_icons.h"
#include "gui/widgets/tool_result_list.h"
#include "gui/widgets/tool_status_bar.h"
#include "gui/widgets/tool_view_bridge.h"
#include "tools/result_list.h"

namespace corvane::gui {

namespace {
constexpr int kStatusHeight = 19;
}  // namespace

HistoryComboBox* makeHostBox(QWidget* window, const QString& label, int width) {
    auto* hostLabel = new QLabel(label, window);
    hostLabel->setGeometry(10, 8, width, 18);
    auto* box = new HistoryComboBox(window);
    box->setGeometry(10, 28, width, 24);
    box->setAccessibleName(label);
    hostLabel->setBuddy(box);
    return box;
}

QToolButton* makeCopyButton(QWidget* window, const QString& toolTip, const QString& accessibleName) {
    auto* copy = new QToolButton(window);
    copy->setIcon(copyListIcon());
    copy->setIconSize(QSize(32, 32));
    copy->setToolTip(toolTip);
    copy->setAccessibleName(accessibleName);
    return copy;
}

void connectToolBridge(QWidget* window, ToolViewBridge* bridge, QPushButton* button, ToolStatusBar* status,
                       ToolResultList* list) {
    // The button's caption says what pressing it does ("Ping" / "Stop", "Trace Route to Host" /
    // "Abort"); a screen reader names the same action.
    QObject::connect(bridge, &ToolViewBridge::captionChanged, button, [button](const QString& text) {
        button->setText(text);
        button->setAccessibleName(QString(text).remove(QLatin1Char('&')));
    });
    QObject::connect(bridge, &ToolViewBridge::statusChanged, status, &ToolStatusBar::setPart);
    QObject::connect(bridge, &ToolViewBridge::messageRequested, window,
                     [window](const QString& caption, const QString& text, int icon) {
                         showMessage(window, caption, text, static_cast<MessageIcon>(icon));
                     });
    QObject::connect(bridge, &ToolViewBridge::cleared, list, &QTreeWidget::clear);
    QObject::connect(bridge, &ToolViewBridge::rowAppended, list, &ToolResultList::addRow);
}

void layOutToolWindow(QWidget* window, QWidget* copy, QWidget* body, QWidget* status, int bodyTop) {
    const int w = window->width(), h = window->height();
    copy->setGeometry(w - 50, bodyTop - 50, 40, 40);
    body->setGeometry(0, bodyTop, w, std::max(0, h - bodyTop - kStatusHeight - 4));
    status->setGeometry(0, h - kStatusHeight - 4, w, kStatusHeight + 4);
}

void copyResultList(const ResultList& list) {
    QApplication::clipboard()->setText(QString::fromStdString(copyListText(list.rows())));
}

}  // namespace corvane::gui

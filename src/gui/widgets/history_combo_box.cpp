#include "gui/widgets/history_combo_box.h"

#include <QLineEdit>

#include "settings/settings_store.h"
#include "tools/address_history.h"
#include "tools/tool_rows.h"

namespace corvane::gui {

HistoryComboBox::HistoryComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(12);
    lineEdit()->setMaxLength(static_cast<int>(kHistoryItemLongest));
    connect(lineEdit(), &QLineEdit::returnPressed, this, &HistoryComboBox::entered);
}

void HistoryComboBox::load(const SettingsStore& store, std::string_view section) {
    clear();
    for (const std::string& item : loadHistory(store, section)) addItem(QString::fromStdString(item));
    if (count() > 0) setCurrentIndex(0);
}

void HistoryComboBox::remember(const QString& text) {
    std::vector<std::string> items;
    for (int i = 0; i < count(); ++i) items.push_back(itemText(i).toStdString());
    addToHistory(items, text.toStdString());
    clear();
    for (const std::string& item : items) addItem(QString::fromStdString(item));
    setCurrentIndex(0);
}

void HistoryComboBox::save(SettingsStore& store, std::string_view section) const {
    std::vector<std::string> items;
    for (int i = 0; i < count(); ++i) items.push_back(itemText(i).toStdString());
    saveHistory(items, store, section);
}


QString HistoryComboBox::hostText() const { return currentText().left(static_cast<int>(kToolHostLongest)); }

}  // namespace corvane::gui

#pragma once
// The host box of a tool window: an editable drop-down of the addresses typed before, most recent
// first, kept in the tool's settings section.
#include <string_view>

#include <QComboBox>

namespace corvane {
struct SettingsStore;
}

namespace corvane::gui {

class HistoryComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit HistoryComboBox(QWidget* parent = nullptr);

    // Fills the box from "Item1".."Item10" of the section and shows the most recent one.
    void load(const SettingsStore& store, std::string_view section);
    // Puts text first (removing it from further down) and shows it.
    void remember(const QString& text);
    // Writes the items as "Item1".. (at most 11).
    void save(SettingsStore& store, std::string_view section) const;
    // The box's text, cut to the host box's longest (99 characters).
    QString hostText() const;

Q_SIGNALS:
    // Enter (or Return) was pressed in the box: the tool window starts its tool.
    void entered();
};

}  // namespace corvane::gui

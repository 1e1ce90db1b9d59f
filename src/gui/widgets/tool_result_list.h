#pragma once
// The result list of the ping and traceroute windows: four columns with no sorting, a check mark
// or a cross on each row, the widths kept in the tool's settings section as "Column1".."Column4".
#include <array>

#include <QIcon>
#include <QStringList>
#include <QTreeWidget>

#include "settings/settings_keys.h"

namespace corvane {
struct SettingsStore;
}

namespace corvane::gui {

class ToolResultList : public QTreeWidget {
    Q_OBJECT
public:
    ToolResultList(const QStringList& titles, QWidget* parent = nullptr);

    void loadWidths(const SettingsStore& store, const std::array<IntKey, 4>& keys);
    void saveWidths(SettingsStore& store, const std::array<IntKey, 4>& keys) const;

    // Appends a row (image 0 good, 1 failed) and scrolls it into view.
    void addRow(int image, int number, const QStringList& texts);
    // Sets text column 1..3 of a row.
    void setRowText(int row, int textColumn, const QString& text);

private:
    // Drawn once and shared by every row.
    QIcon goodIcon_;
    QIcon failedIcon_;
};

}  // namespace corvane::gui

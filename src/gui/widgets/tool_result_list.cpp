#include "gui/widgets/tool_result_list.h"

#include <QHeaderView>

#include "gui/widgets/tool_icons.h"
#include "settings/settings_store.h"

namespace corvane::gui {

ToolResultList::ToolResultList(const QStringList& titles, QWidget* parent)
    : QTreeWidget(parent), goodIcon_(goodOutcomeIcon()), failedIcon_(failedOutcomeIcon()) {
    setColumnCount(4);
    setHeaderLabels(titles);
    setRootIsDecorated(false);
    setSortingEnabled(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setIconSize(QSize(16, 16));
    header()->setSectionsClickable(false);
    header()->setStretchLastSection(false);
    headerItem()->setTextAlignment(0, Qt::AlignCenter);
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    setPalette(p);
}

void ToolResultList::loadWidths(const SettingsStore& store, const std::array<IntKey, 4>& keys) {
    for (int c = 0; c < 4; ++c) setColumnWidth(c, readInt(store, keys[static_cast<std::size_t>(c)]));
}

void ToolResultList::saveWidths(SettingsStore& store, const std::array<IntKey, 4>& keys) const {
    for (int c = 0; c < 4; ++c) writeInt(store, keys[static_cast<std::size_t>(c)], columnWidth(c));
}

void ToolResultList::addRow(int image, int number, const QStringList& texts) {
    auto* item = new QTreeWidgetItem(this);
    item->setIcon(0, image == 0 ? goodIcon_ : failedIcon_);
    item->setText(0, QString::number(number));
    for (int c = 0; c < 3 && c < texts.size(); ++c) item->setText(c + 1, texts[c]);
    scrollToItem(item);
}

void ToolResultList::setRowText(int row, int textColumn, const QString& text) {
    if (QTreeWidgetItem* item = topLevelItem(row); item && textColumn >= 1 && textColumn <= 3)
        item->setText(textColumn, text);
}

}  // namespace corvane::gui

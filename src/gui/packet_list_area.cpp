#include "gui/packet_list_area.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "capture/packet_list.h"
#include "capture/row_find.h"
#include "gui/models/packet_list_model.h"
#include "gui/widgets/display_filter_box.h"
#include "gui/widgets/find_bar.h"

namespace corvane::gui {

PacketListArea::PacketListArea(QTableView* view, PacketListModel* model, const PacketList& packets,
                               const RuleTextStore* declarations, QStatusBar* statusBar, QWidget* parent)
    : QWidget(parent), view_(view), model_(model), packets_(packets) {
    setAccessibleName(tr("Alerts page"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    filter_ = new DisplayFilterBox(declarations, this);
    find_ = new FindBar(this);
    find_->setObjectName(QStringLiteral("findBar"));
    find_->hide();
    view_->setParent(this);
    column->addWidget(filter_);
    column->addWidget(view_, 1);
    column->addWidget(find_);

    // The headings sort the view; the core's list keeps its order.
    QHeaderView* header = view_->horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setSortIndicatorClearable(true);
    header->setSortIndicator(-1, Qt::AscendingOrder);
    connect(header, &QHeaderView::sortIndicatorChanged, this, [this](int section, Qt::SortOrder order) {
        model_->sort(section, order);
    });
    connect(filter_, &DisplayFilterBox::filterApplied, this, [this] { model_->setDisplayFilter(filter_->applied()); });

    // The selected row stays selected when the view is made anew.
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { keptRow_ = selectedListRow(); });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        if (keptRow_) selectListRow(*keptRow_);
        keptRow_.reset();
        updateShownRows();
    });
    // M counts the rows the filter hides too.
    connect(model_, &PacketListModel::rowsTakenIn, this, &PacketListArea::updateShownRows);

    findAction_ = new QAction(tr("Find..."), this);
    findAction_->setObjectName(QStringLiteral("findAction"));
    findAction_->setShortcut(QKeySequence::Find);
    findAction_->setShortcutContext(Qt::WindowShortcut);
    connect(findAction_, &QAction::triggered, find_, &FindBar::open);
    addAction(findAction_);
    auto* findAgain = new QAction(tr("Find next"), this);
    findAgain->setShortcut(QKeySequence::FindNext);
    connect(findAgain, &QAction::triggered, this, [this] {
        if (find_->word().isEmpty()) find_->open();
        else findNext(false);
    });
    addAction(findAgain);
    connect(find_, &FindBar::findRequested, this, [this](bool backward) { findNext(backward); });
    connect(find_, &FindBar::closed, view_, [this] { view_->setFocus(); });

    shownLabel_ = new QLabel(this);
    shownLabel_->setObjectName(QStringLiteral("shownRows"));
    shownLabel_->setAccessibleName(tr("Rows shown"));
    shownLabel_->setFrameShape(QFrame::Panel);
    shownLabel_->setFrameShadow(QFrame::Sunken);
    shownLabel_->hide();
    if (statusBar) statusBar->addPermanentWidget(shownLabel_);
}

void PacketListArea::updateShownRows() {
    const bool filtered = model_->view().filter().has_value();
    if (filtered) {
        shownLabel_->setText(tr("%1 of %2 rows shown").arg(model_->rowCount()).arg(model_->shownRows()));
    }
    shownLabel_->setVisible(filtered);
}

std::optional<std::size_t> PacketListArea::selectedListRow() const {
    if (!view_->selectionModel()) return std::nullopt;
    const QModelIndexList rows = view_->selectionModel()->selectedRows();
    if (rows.isEmpty() || rows.first().row() >= model_->rowCount()) return std::nullopt;
    return model_->listRow(rows.first().row());
}

bool PacketListArea::selectListRow(std::size_t row) {
    const auto at = model_->viewRow(row);
    if (!at) return false;
    view_->selectRow(*at);
    view_->scrollTo(model_->index(*at, 0));
    return true;
}

bool PacketListArea::passes(std::size_t row) const { return model_->view().passes(packets_, row); }

bool PacketListArea::findNext(bool backward) {
    const QString text = find_->word();
    if (text.isEmpty()) return false;
    // Rows hold single-byte texts: a word with another character is in none of them.
    if (!std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 256; })) {
        find_->setNotFound(true);
        return false;
    }
    const QByteArray word = text.toLatin1();
    std::optional<std::size_t> from;
    if (view_->selectionModel()) {
        const QModelIndexList rows = view_->selectionModel()->selectedRows();
        if (!rows.isEmpty()) from = static_cast<std::size_t>(rows.first().row());
    }
    // The view's positions beyond those announced are not the table's yet.
    const auto found = findShownRow(packets_, model_->view(), from, std::string_view(word.constData(), static_cast<std::size_t>(word.size())), backward);
    const bool ok = found && *found < static_cast<std::size_t>(model_->rowCount());
    find_->setNotFound(!ok);
    if (ok) {
        view_->selectRow(static_cast<int>(*found));
        view_->scrollTo(model_->index(static_cast<int>(*found), 0));
    }
    return ok;
}

}  // namespace corvane::gui

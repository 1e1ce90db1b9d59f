#include "gui/rules_manager.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include "gui/core_texts.h"
#include "gui/gui_context.h"
#include "gui/message_box.h"
#include "gui/models/rule_rows_model.h"
#include "gui/qt_text.h"
#include "gui/window_geometry.h"
#include "rules/rule_text_store.h"
#include "rules/rules_manager_save.h"

namespace corvane::gui {

namespace {


// In-place edits of a rule text are checked as they are typed.
class RuleTextDelegate : public QStyledItemDelegate {
public:
    RuleTextDelegate(RuleRowsModel* model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {
        connect(this, &QAbstractItemDelegate::closeEditor, this, [this] {
            if (editing_ >= 0) model_->previewText(static_cast<std::size_t>(editing_), std::nullopt);
            editing_ = -1;
        });
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        auto* edit = new QLineEdit(parent);
        edit->setMaxLength(static_cast<int>(kRuleTextMax));
        edit->setAccessibleName(QCoreApplication::translate("corvane::gui::RulesManagerDialog", "Rule"));
        edit->setFrame(false);
        (void)option;
        const int row = index.row();
        editing_ = row;
        connect(edit, &QLineEdit::textEdited, this,
                [this, row](const QString& text) { model_->previewText(static_cast<std::size_t>(row), text); });
        return edit;
    }

private:
    RuleRowsModel* model_;
    mutable int editing_ = -1;
};

QPushButton* button(QWidget* owner, const QString& text) {
    auto* b = new QPushButton(text, owner);
    b->setAccessibleName(text);
    b->setAutoDefault(false);
    return b;
}

}  // namespace

RulesManagerDialog::RulesManagerDialog(QWidget* owner, GuiContext& context) : QDialog(owner), ctx_(context) {
    setWindowTitle(tr("Filters/Rules Manager"));
    setAccessibleName(windowTitle());

    apply_ = new QRadioButton(tr("Apply Filter"), this);
    all_ = new QRadioButton(tr("Capture All Packets"), this);
    apply_->setAccessibleName(apply_->text());
    all_->setAccessibleName(all_->text());
    auto* defaults = button(this, tr("Default Rules"));

    auto* newRuleLabel = new QLabel(tr("New Rule"), this);
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("newRule"));
    edit_->setMaxLength(static_cast<int>(kRuleTextMax));
    edit_->setAccessibleName(tr("New Rule"));
    newRuleLabel->setBuddy(edit_);
    auto* format = new QLabel(tr("<action> <protocol> <source> <port> -> <destination> <port> (<list of options>)"), this);
    format->setAccessibleName(tr("Rule format"));
    verdict_ = new QLabel(this);
    verdict_->setObjectName(QStringLiteral("newRuleVerdict"));
    verdict_->setAccessibleName(tr("Parser verdict on the new rule"));
    verdict_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* add = button(this, tr("Add"));
    add->setAutoDefault(true);
    add->setDefault(true);
    auto* remove = button(this, tr("Delete"));

    model_ = new RuleRowsModel(this);
    model_->setRows(ruleRowsFromStore(ctx_.state.ruleTexts));
    list_ = new QTableView(this);
    list_->setAccessibleName(tr("Rules"));
    list_->setModel(model_);
    list_->setItemDelegateForColumn(RuleRowsModel::RuleColumn, new RuleTextDelegate(model_, list_));
    list_->setShowGrid(true);
    list_->setSortingEnabled(false);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::SelectedClicked);
    list_->setWordWrap(false);
    list_->verticalHeader()->hide();
    list_->verticalHeader()->setDefaultSectionSize(list_->fontMetrics().height() + 6);
    list_->horizontalHeader()->setSectionsClickable(false);
    list_->horizontalHeader()->setStretchLastSection(true);
    list_->setColumnWidth(RuleRowsModel::RuleColumn, 525);
    // The selection stays visible while another control has the focus.
    QPalette palette = list_->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    list_->setPalette(palette);

    auto* up = button(this, tr("Move UP"));
    auto* down = button(this, tr("Move DOWN"));
    auto* saveButton = button(this, tr("Save"));
    auto* cancel = button(this, tr("Cancel"));

    auto* top = new QHBoxLayout;
    top->addWidget(apply_);
    top->addWidget(all_);
    top->addStretch();
    top->addWidget(defaults);
    auto* entry = new QGridLayout;
    entry->addWidget(newRuleLabel, 0, 0);
    entry->addWidget(edit_, 0, 1);
    entry->addWidget(add, 0, 2);
    entry->addWidget(remove, 0, 3);
    entry->addWidget(format, 1, 1, 1, 3);
    auto* verdictLabel = new QLabel(tr("Parser"), this);
    verdictLabel->setBuddy(verdict_);
    entry->addWidget(verdictLabel, 2, 0);
    entry->addWidget(verdict_, 2, 1, 1, 3);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(up);
    bottom->addWidget(down);
    bottom->addStretch();
    bottom->addWidget(saveButton);
    bottom->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(entry);
    layout->addWidget(list_, 1);
    layout->addLayout(bottom);

    editing_ = {add, remove, edit_, up, down, defaults, list_};
    connect(apply_, &QRadioButton::toggled, this, [this](bool on) { setEditing(on); });
    connect(add, &QPushButton::clicked, this, &RulesManagerDialog::addRule);
    connect(remove, &QPushButton::clicked, this, &RulesManagerDialog::deleteRules);
    connect(up, &QPushButton::clicked, this, &RulesManagerDialog::moveUp);
    connect(down, &QPushButton::clicked, this, &RulesManagerDialog::moveDown);
    connect(defaults, &QPushButton::clicked, this, &RulesManagerDialog::installDefaults);
    connect(saveButton, &QPushButton::clicked, this, &RulesManagerDialog::save);
    connect(cancel, &QPushButton::clicked, this, &RulesManagerDialog::reject);
    connect(edit_, &QLineEdit::textChanged, this, &RulesManagerDialog::showNewRuleVerdict);
    connect(model_, &QAbstractItemModel::dataChanged, this, &RulesManagerDialog::showNewRuleVerdict);
    connect(model_, &QAbstractItemModel::modelReset, this, &RulesManagerDialog::showNewRuleVerdict);

    const bool filterOn = ctx_.state.capture.filterEnabled.load() != 0;
    apply_->setChecked(filterOn);
    all_->setChecked(!filterOn);
    setEditing(filterOn);
    showSelection();
    resize(800, 440);
    restoreWindowRect(*this, ctx_.settings, kCaption);
}

const RuleRows& RulesManagerDialog::rows() const { return model_->rows(); }

bool RulesManagerDialog::applyFilter() const { return apply_->isChecked(); }

void RulesManagerDialog::setEditing(bool on) {
    for (QWidget* w : editing_) w->setEnabled(on);
}

void RulesManagerDialog::takeSelection() {
    RuleRows& rows = model_->editRows();
    const QItemSelectionModel* selection = list_->selectionModel();
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i].selected = selection->isRowSelected(static_cast<int>(i), QModelIndex());
}

void RulesManagerDialog::showSelection() {
    QItemSelection selection;
    const RuleRows& rows = model_->rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].selected) continue;
        const int r = static_cast<int>(i);
        selection.select(model_->index(r, 0), model_->index(r, RuleRowsModel::kColumns - 1));
    }
    list_->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void RulesManagerDialog::showNewRuleVerdict() {
    const QString text = edit_->text();
    if (text.isEmpty()) {
        verdict_->clear();
        verdict_->setToolTip({});
        return;
    }
    const std::string rule = RuleRowsModel::toRuleText(text);
    if (!hasRuleFieldCount(rule)) {
        verdict_->setText(coreText(kRuleFieldCountMessage));
        verdict_->setToolTip({});
        return;
    }
    const RuleVerdict v = model_->verdictOfNew(text);
    verdict_->setText(coreText(ruleVerdictSummary(v.kind)));
    verdict_->setToolTip(QString::fromStdString(v.trace).remove(QLatin1Char('\r')));
}

void RulesManagerDialog::addRule() {
    takeSelection();
    switch (addRuleRow(model_->editRows(), RuleRowsModel::toRuleText(edit_->text()))) {
        case AddRuleResult::WrongFieldCount:
            showMessage(this, kMainCaption, coreText(kRuleFieldCountMessage), MessageIcon::Warning);
            return;
        case AddRuleResult::Full:
            showMessage(this, kMainCaption, tr("The list holds 256 rules, as many as can be kept."),
                        MessageIcon::Warning);
            return;
        case AddRuleResult::Added:
            break;
    }
    model_->rowsReset();
    showSelection();
    edit_->clear();
    const QModelIndex last = model_->index(model_->rowCount() - 1, 0);
    list_->setCurrentIndex(last);
    list_->scrollTo(last);
}

void RulesManagerDialog::deleteRules() {
    takeSelection();
    deleteSelectedRuleRows(model_->editRows());
    model_->rowsReset();
}

void RulesManagerDialog::moveUp() {
    takeSelection();
    if (const auto to = moveRuleRowUp(model_->editRows())) {
        model_->rowsChanged(*to, *to + 1);
        showSelection();
        list_->scrollTo(model_->index(static_cast<int>(*to), 0));
    }
}

void RulesManagerDialog::moveDown() {
    takeSelection();
    if (const auto to = moveRuleRowDown(model_->editRows())) {
        model_->rowsChanged(*to - 1, *to);
        showSelection();
        list_->scrollTo(model_->index(static_cast<int>(*to), 0));
    }
}

void RulesManagerDialog::installDefaults() {
    QMessageBox box(QMessageBox::Warning, tr("Corvane"),
                    tr("This action will erase existing rules.  Proceed with setting up default rules?"),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setAccessibleName(tr("Corvane"));
    if (box.exec() != QMessageBox::Yes) return;
    // Into the store at once: kept even if the manager then ends with Cancel.
    installDefaultRules(ctx_.state.ruleTexts);
    model_->setRows(ruleRowsFromStore(ctx_.state.ruleTexts));
    showSelection();
}

void RulesManagerDialog::save() {
    saveWindowRect(*this, ctx_.settings, kCaption);
    saveRulesManager(ctx_.state, rows(), applyFilter());
    // The rules file is written now, so a crash or a power cut before exit keeps the saved rules.
    const bool written = ctx_.rulesPath.empty() || saveRulesFile(ctx_.state.ruleTexts, ctx_.rulesPath);
    accept();
    // Said once the manager has gone, over the window it was opened from.
    if (!written)
        showMessage(parentWidget(), kMainCaption,
                    tr("The rules could not be written to %1.").arg(QString::fromStdString(ctx_.rulesPath)),
                    MessageIcon::Warning);
}

void RulesManagerDialog::reject() {
    saveWindowRect(*this, ctx_.settings, kCaption);
    QDialog::reject();
}

}  // namespace corvane::gui

#include "gui/models/rule_rows_model.h"

#include "gui/core_texts.h"
#include "gui/qt_text.h"
#include "rules/trace_queue.h"
#include "settings/settings_store.h"

namespace corvane::gui {

namespace {
QString displayTrace(const std::string& trace) {
    std::string shown;
    appendTraceDisplayText(trace, shown);
    while (!shown.empty() && shown.back() == '\n') shown.pop_back();
    return QString::fromStdString(shown);
}
}  // namespace

RuleRowsModel::RuleRowsModel(QObject* parent) : QAbstractTableModel(parent) {}

int RuleRowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int RuleRowsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant RuleRowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const auto row = static_cast<std::size_t>(index.row());
    const RuleRow& r = rows_[row];
    const RuleVerdict& v = verdicts_[row];
    if (index.column() == RuleColumn) {
        switch (role) {
            case Qt::DisplayRole:
            case Qt::EditRole:
            case Qt::AccessibleTextRole: return QString::fromStdString(r.text);
            case Qt::CheckStateRole: return r.enabled ? Qt::Checked : Qt::Unchecked;
            default: return {};
        }
    }
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole: return coreText(ruleVerdictSummary(v.kind));
        case Qt::ToolTipRole: return v.trace.empty() ? QVariant() : QVariant(displayTrace(v.trace));
        default: return {};
    }
}

bool RuleRowsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != RuleColumn || index.row() >= rowCount()) return false;
    const auto row = static_cast<std::size_t>(index.row());
    if (role == Qt::CheckStateRole) {
        rows_[row].enabled = value.toInt() == Qt::Checked;
    } else if (role == Qt::EditRole) {
        editRuleRow(rows_, row, toRuleText(value.toString()));
    } else {
        return false;
    }
    recheck();
    Q_EMIT dataChanged(index, this->index(rowCount() - 1, ParserColumn));
    return true;
}

Qt::ItemFlags RuleRowsModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == RuleColumn) f |= Qt::ItemIsUserCheckable | Qt::ItemIsEditable;
    return f;
}

QVariant RuleRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    return section == RuleColumn ? tr("Rule") : tr("Parser");
}

void RuleRowsModel::rowsReset() {
    beginResetModel();
    recheck();
    endResetModel();
}

void RuleRowsModel::rowsChanged(std::size_t first, std::size_t last) {
    recheck();
    // Verdicts of the rows after an edit may change too (variables).
    (void)last;
    Q_EMIT dataChanged(index(static_cast<int>(first), 0), index(rowCount() - 1, ParserColumn));
}

void RuleRowsModel::setRows(RuleRows rows) {
    beginResetModel();
    rows_ = std::move(rows);
    recheck();
    endResetModel();
}

void RuleRowsModel::previewText(std::size_t row, std::optional<QString> text) {
    if (row >= rows_.size()) return;
    RuleRows trial = rows_;
    if (text) trial[row].text = toRuleText(*text);
    verdicts_ = ruleVerdicts(trial);
    Q_EMIT dataChanged(index(0, ParserColumn), index(rowCount() - 1, ParserColumn));
}

RuleVerdict RuleRowsModel::verdictOfNew(const QString& text) const {
    RuleRows trial = rows_;
    trial.push_back({toRuleText(text), true, false});
    std::vector<RuleVerdict> v = ruleVerdicts(trial);
    return v.back();
}

std::string RuleRowsModel::toRuleText(const QString& text) {
    return cutText(text.toStdString(), kSavedRuleTextMax);
}

void RuleRowsModel::recheck() { verdicts_ = ruleVerdicts(rows_); }

}  // namespace corvane::gui

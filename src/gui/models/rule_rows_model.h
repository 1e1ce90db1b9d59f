#pragma once
// The rules manager's list: the core's rule rows, one per rule entry, with a check box and an
// editable text in column "Rule", and the parser's verdict on the row in column "Parser". The
// verdicts follow every change, and a text being edited in place is checked as it is typed.
#include <QAbstractTableModel>
#include <optional>
#include <vector>

#include "rules/rule_parser.h"
#include "rules/rule_rows.h"

namespace corvane::gui {

class RuleRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { RuleColumn = 0, ParserColumn = 1, kColumns };

    explicit RuleRowsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const RuleRows& rows() const { return rows_; }
    RuleRows& editRows() { return rows_; }
    // After the rows were changed through editRows(): every row may differ.
    void rowsReset();
    // After editRows() changed only the texts of these rows.
    void rowsChanged(std::size_t first, std::size_t last);
    void setRows(RuleRows rows);

    // The verdicts as they would be with the row's text replaced (an edit under way); nothing
    // returns them to the rows' own.
    void previewText(std::size_t row, std::optional<QString> text);
    // The verdict a new text would get, appended at the end.
    RuleVerdict verdictOfNew(const QString& text) const;

    static std::string toRuleText(const QString& text);

private:
    void recheck();

    RuleRows rows_;
    std::vector<RuleVerdict> verdicts_;
};

}  // namespace corvane::gui

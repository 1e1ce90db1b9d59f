#pragma once
// The rules manager ("Filters/Rules Manager"): the rule rows with their check boxes and the
// parser's verdict on each, adding, deleting, editing in place, moving, the default rules, and the
// filter switch. Modal. Save puts the rows and the switch into effect and ends the dialog
// accepted; Cancel and the close box end it rejected.
#include <QDialog>

#include "rules/rule_rows.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace corvane::gui {

struct GuiContext;
class RuleRowsModel;

class RulesManagerDialog : public QDialog {
    Q_OBJECT
public:
    // The untranslated caption: the name the window's position is stored under.
    static inline const QString kCaption = QStringLiteral("Filters/Rules Manager");

    RulesManagerDialog(QWidget* owner, GuiContext& context);

    const RuleRows& rows() const;
    bool applyFilter() const;

    // The dialog's commands, as its buttons run them.
    void addRule();
    void deleteRules();
    void moveUp();
    void moveDown();
    void installDefaults();  // asks first
    // Puts the rows into the rule text store, sets the filter switch, swaps in the newly parsed
    // rules, refills the counters list and writes the rules file; then accepts.
    void save();

    QTableView* list() const { return list_; }
    RuleRowsModel* model() const { return model_; }

protected:
    void reject() override;

private:
    void setEditing(bool on);
    void takeSelection();   // the view's selection into the rows
    void showSelection();   // the rows' selection into the view
    void showNewRuleVerdict();

    GuiContext& ctx_;
    RuleRowsModel* model_;
    QTableView* list_;
    QRadioButton* apply_;
    QRadioButton* all_;
    QLineEdit* edit_;
    QLabel* verdict_;
    QList<QWidget*> editing_;  // what "Capture All Packets" disables
};

}  // namespace corvane::gui

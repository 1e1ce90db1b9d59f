#pragma once
// The Ports dialog ("Protocols"): the service-port table listed in table order, with Add and
// Delete Selected. Edits change the live table at once, also while a capture runs; the ports file
// is written when the dialog ends (and again at exit).
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace corvane::gui {

struct GuiContext;

class PortsDialog : public QDialog {
    Q_OBJECT
public:
    explicit PortsDialog(GuiContext& context, QWidget* parent = nullptr);

    QTreeWidget* list() const { return list_; }

    void addEntry();
    void deleteSelected();
    void done(int result) override;

private:
    GuiContext& ctx_;
    QTreeWidget* list_ = nullptr;
    QLineEdit* port_ = nullptr;
    QLineEdit* label_ = nullptr;
    QComboBox* protocol_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* close_ = nullptr;
};

}  // namespace corvane::gui

#pragma once
// The "Logging Options" dialog: the log directory, the size limit and the file format. Save puts
// the values in force at once and stores them only when the directory exists; otherwise it warns
// and stays open.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace corvane::gui {

struct GuiContext;

class LoggingOptionsDialog : public QDialog {
    Q_OBJECT
public:

    LoggingOptionsDialog(QWidget* owner, GuiContext& context);

    void save();

private:
    GuiContext& ctx_;
    QLineEdit* directory_;
    QSpinBox* size_;
    QComboBox* format_;
    QCheckBox* frameBytes_;
    QCheckBox* systemLog_;
};

}  // namespace corvane::gui

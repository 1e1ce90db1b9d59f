#pragma once
// The "Print Status" window of one running print job: the printer's name, the page being printed
// and Cancel. Cancel sets the job's abort flag, enables the window that started the job at once
// and closes the status window; the job stops at the next page boundary.
#include <QDialog>
#include <QPointer>
#include <atomic>
#include <memory>

class QLabel;
class QPushButton;

namespace corvane::gui {

class PrintStatusWindow : public QDialog {
    Q_OBJECT
public:
    PrintStatusWindow(QWidget* owner, std::shared_ptr<std::atomic<int>> abortFlag, const QString& printerName);

    QString printerText() const;
    QString pageText() const;
    void setPageText(const QString& text);
    // Closes the window at the end of the job, without cancelling anything.
    void finish();

    // Cancel, Escape and the close box all cancel the job: a job whose status window is gone
    // could no longer be stopped.
    void reject() override;

private:

    std::shared_ptr<std::atomic<int>> abortFlag_;
    QPointer<QWidget> owner_;
    QLabel* printer_ = nullptr;
    QLabel* page_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace corvane::gui

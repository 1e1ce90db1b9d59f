#pragma once
// The list-clearing window ("Packet Capture"): runs the list clearing on a thread of its own and
// shows its progress; it closes 1.5 seconds after the clearing has ended. Its close box closes it
// at once without stopping the clearing. It has no button.
#include <QDialog>

class QLabel;
class QProgressBar;

namespace corvane::gui {

class MainWindow;

class ListClearingDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kCloseDelayMilliseconds = 1500;

    explicit ListClearingDialog(MainWindow& window);

    void setHeading(const QString& text);
    void setProgress(int percent, const QString& text);
    void clearingEnded();

    QString headingText() const;
    QString figureText() const;
    int percent() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    MainWindow& window_;
    QLabel* heading_;
    QProgressBar* busy_;
    QProgressBar* bar_;
    QLabel* figure_;
    bool started_ = false;
};

}  // namespace corvane::gui

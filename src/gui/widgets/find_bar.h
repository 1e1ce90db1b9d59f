#pragma once
// The Find bar of the packet list (Ctrl+F): a word, Next and Previous, and a "not found" sign.
// Enter finds the next row, Shift+Enter the previous one, Escape closes the bar.
#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

namespace corvane::gui {

class FindBar : public QWidget {
    Q_OBJECT
public:
    explicit FindBar(QWidget* parent = nullptr);

    QLineEdit* edit() const { return edit_; }
    QString word() const;
    // Opens the bar with its word selected, ready to be typed over.
    void open();
    // Shows or takes away the "not found" sign.
    void setNotFound(bool notFound);
    bool notFound() const { return notFound_; }

Q_SIGNALS:
    void findRequested(bool backward);
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* edit_ = nullptr;
    QLabel* sign_ = nullptr;
    bool notFound_ = false;
};

}  // namespace corvane::gui

#pragma once
// The About window ("Corvane"): the product name, the logo, the version and the release date.
#include <QDialog>

class QTextBrowser;

namespace corvane::gui {

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* owner);
    QTextBrowser* page() const { return page_; }

private:
    QTextBrowser* page_;
};

}  // namespace corvane::gui

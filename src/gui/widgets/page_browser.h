#pragma once
// The HTML view of packet pages: a QTextBrowser whose image name "RES:logo.png" (scheme "res")
// comes from the program's resources, and which never follows a link or loads a file.
#include <QTextBrowser>

namespace corvane::gui {

class PageBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit PageBrowser(QWidget* parent = nullptr);
    // Sets the page, keeping the view scrolled where it was when keepScroll is true.
    void showPage(const QString& html, bool keepScroll = false);

    QVariant loadResource(int type, const QUrl& name) override;
};

}  // namespace corvane::gui

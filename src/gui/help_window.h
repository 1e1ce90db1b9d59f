#pragma once
// The help window: the help page shipped with the program in a text browser, for when no web
// browser can be started. One is open at a time; Help Topics brings it to the front.
#include <QWidget>

class QTextBrowser;

namespace corvane::gui {

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // Opens the window over owner on the page, or brings the open one to the front.
    static HelpWindow* showPage(QWidget* owner, const QString& pagePath);
    QTextBrowser* browser() const { return browser_; }

private:
    HelpWindow(QWidget* owner, const QString& pagePath);
    QTextBrowser* browser_;
};

}  // namespace corvane::gui

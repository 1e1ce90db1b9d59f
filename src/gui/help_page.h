#pragma once
// Where Help Topics goes: the "Help Address" setting, or else the help page installed with the
// program (share/doc/corvane/help.html beside the binary's folder), or else the one in the source
// tree the program was built from.
#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

namespace corvane {
struct SettingsStore;
}

namespace corvane::gui {

QUrl helpAddress(const SettingsStore& settings);
// The help page shipped with the program: the installed one, else the source tree's.
QString shippedHelpPage();

// Help Topics: opens the help address with openInBrowser; when that cannot start a browser, the
// shipped help page is shown in the program's own help window instead.
void showHelpTopics(QWidget* owner, const SettingsStore& settings, const std::function<bool(const QUrl&)>& openInBrowser);

}  // namespace corvane::gui

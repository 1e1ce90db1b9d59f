#include "gui/help_page.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "gui/help_window.h"
#include "settings/settings_store.h"

namespace corvane::gui {

QString shippedHelpPage() {
    const QString installed =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/doc/corvane/help.html"));
    if (QFileInfo::exists(installed)) return QFileInfo(installed).canonicalFilePath();
    return QStringLiteral(CORVANE_SOURCE_DIR "/docs/help.html");
}

QUrl helpAddress(const SettingsStore& settings) {
    const QString named = QString::fromStdString(readText(settings, kKeyHelpAddress)).trimmed();
    if (!named.isEmpty()) return QUrl::fromUserInput(named);
    return QUrl::fromLocalFile(shippedHelpPage());
}

void showHelpTopics(QWidget* owner, const SettingsStore& settings, const std::function<bool(const QUrl&)>& openInBrowser) {
    if (openInBrowser && openInBrowser(helpAddress(settings))) return;
    HelpWindow::showPage(owner, shippedHelpPage());
}

}  // namespace corvane::gui

#include "gui/help_page.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "settings/settings_store.h"

namespace corvane::gui {

QUrl helpAddress(const SettingsStore& settings) {
    const QString named = QString::fromStdString(readText(settings, kKeyHelpAddress)).trimmed();
    if (!named.isEmpty()) return QUrl::fromUserInput(named);
    const QString installed =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/doc/corvane/help.html"));
    if (QFileInfo::exists(installed)) return QUrl::fromLocalFile(QFileInfo(installed).canonicalFilePath());
    return QUrl::fromLocalFile(QStringLiteral(CORVANE_SOURCE_DIR "/docs/help.html"));
}

}  // namespace corvane::gui

#include "gui/translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace corvane::gui {

QStringList programTranslationFolders() {
    const QDir binary(QCoreApplication::applicationDirPath());
    return {QDir::cleanPath(binary.filePath(QStringLiteral("../share/corvane/translations"))),
            binary.filePath(QStringLiteral("translations"))};
}

InstalledTranslations installTranslations(const QLocale& locale, const QStringList& programFolders) {
    InstalledTranslations installed;
    auto* qt = new QTranslator(QCoreApplication::instance());
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        QCoreApplication::installTranslator(qt)) {
        installed.qt = qt;
    } else {
        delete qt;
    }
    for (const QString& folder : programFolders) {
        auto* program = new QTranslator(QCoreApplication::instance());
        if (program->load(locale, QStringLiteral("corvane"), QStringLiteral("_"), folder) &&
            QCoreApplication::installTranslator(program)) {
            installed.program = program;
            installed.programFile = program->filePath();
            break;
        }
        delete program;
    }
    return installed;
}

void removeTranslations(InstalledTranslations& installed) {
    for (QTranslator** t : {&installed.qt, &installed.program}) {
        if (!*t) continue;
        QCoreApplication::removeTranslator(*t);
        delete *t;
        *t = nullptr;
    }
    installed.programFile.clear();
}

}  // namespace corvane::gui

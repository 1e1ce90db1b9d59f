#pragma once
// The program's translations: Qt's own texts (qtbase, from Qt's translations folder) and the
// program's (corvane_LANG.qm), both for the user's locale, when installed.
#include <QLocale>
#include <QString>
#include <QStringList>

class QTranslator;

namespace corvane::gui {

// Where the program's translations are looked for, in this order: share/corvane/translations
// beside the binary's folder (the installed program), then translations/ in the binary's own
// folder (the build tree).
QStringList programTranslationFolders();

struct InstalledTranslations {
    QTranslator* qt = nullptr;       // null when Qt has no translation for the locale
    QTranslator* program = nullptr;  // null when none of the folders holds one
    QString programFile;             // the file `program` was read from
};

// Installs Qt's translation and the program's for the locale into the application (the
// translators are children of the application object). The first folder that holds
// corvane_LANG.qm for one of the locale's languages (as QTranslator::load looks them up: de_AT,
// then de) gives the program's translation.
InstalledTranslations installTranslations(const QLocale& locale, const QStringList& programFolders);

// Takes the translators out of the application again and deletes them.
void removeTranslations(InstalledTranslations& installed);

}  // namespace corvane::gui

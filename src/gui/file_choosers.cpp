#include "gui/file_choosers.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <vector>

namespace corvane::gui {

namespace {

struct Filter {
    const char* text;       // as the dialog shows it, before translation
    const char* patterns;   // the names it lists
    const char* extension;  // appended to a typed name without one; empty for "All Files"
};

// Patterns list both cases, since Linux file names are case-sensitive and the files may come
// from systems that write upper-case extensions.
const std::vector<Filter>& filtersOf(FileChooser chooser) {
    static const Filter allFiles{QT_TRANSLATE_NOOP("corvane::gui::FileChooser", "All Files (*.*)"), "*", ""};
    static const std::vector<Filter> packetSave{{QT_TRANSLATE_NOOP("corvane::gui::FileChooser", "Text Dump (*.TXT)"), "*.txt *.TXT", "txt"},
                                                {QT_TRANSLATE_NOOP("corvane::gui::FileChooser", "Raw Data (*.PKT)"), "*.pkt *.PKT", "pkt"},
                                                {QT_TRANSLATE_NOOP("corvane::gui::FileChooser", "HTML Files (*.HTML)"), "*.html *.HTML *.htm *.HTM", "html"},
                                                allFiles};
    static const std::vector<Filter> sessionSave{{QT_TRANSLATE_NOOP("corvane::gui::FileChooser", "Capture Session (*.CRV)"), "*.crv *.CRV", "crv"},
                                                 {QT_TRANSLATE_NOOP("corvane::gui::FileChooser", "pcap Files (*.PCAP)"), "*.pcap *.PCAP", "pcap"},
                                                 {QT_TRANSLATE_NOOP("corvane::gui::FileChooser", "pcapng Files (*.PCAPNG)"), "*.pcapng *.PCAPNG", "pcapng"},
                                                 allFiles};
    static const std::vector<Filter> textDump{{QT_TRANSLATE_NOOP("corvane::gui::FileChooser", "Text Files (*.TXT)"), "*.txt *.TXT", "txt"}, allFiles};
    static const std::vector<Filter> sessionOpen{
        {QT_TRANSLATE_NOOP("corvane::gui::FileChooser", "Capture Session (*.CRV)"), "*.crv *.CRV", "crv"},
        {QT_TRANSLATE_NOOP("corvane::gui::FileChooser", "pcap Files (*.PCAP *.PCAPNG)"), "*.pcap *.PCAP *.pcapng *.PCAPNG", "pcap"},
        allFiles};
    static const std::vector<Filter> packetOpen{{QT_TRANSLATE_NOOP("corvane::gui::FileChooser", "Raw Data (*.PKT)"), "*.pkt *.PKT", "pkt"}, allFiles};
    switch (chooser) {
        case FileChooser::PacketSave: return packetSave;
        case FileChooser::SessionSave: return sessionSave;
        case FileChooser::TextDump: return textDump;
        case FileChooser::SessionOpen: return sessionOpen;
        case FileChooser::PacketOpen: break;
    }
    return packetOpen;
}

bool isSaveChooser(FileChooser chooser) {
    return chooser == FileChooser::PacketSave || chooser == FileChooser::SessionSave ||
           chooser == FileChooser::TextDump;
}

QString shownText(const Filter& f) { return QCoreApplication::translate("corvane::gui::FileChooser", f.text); }

// The dialog's own form of a filter: the shown text, then the patterns in parentheses (which the
// dialog hides, so the shown text stays as it is).
QString nameFilter(const Filter& f) {
    return QStringLiteral("%1 (%2)").arg(shownText(f), QString::fromLatin1(f.patterns));
}

}  // namespace

QStringList fileChooserFilterTexts(FileChooser chooser) {
    QStringList texts;
    for (const Filter& f : filtersOf(chooser)) texts << shownText(f);
    return texts;
}

void setUpFileChooser(QFileDialog& dialog, FileChooser chooser, int preselected) {
    const std::vector<Filter>& filters = filtersOf(chooser);
    if (preselected < 1 || preselected > static_cast<int>(filters.size())) preselected = 1;
    const bool save = isSaveChooser(chooser);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setWindowTitle(save ? QCoreApplication::translate("corvane::gui::FileChooser", "Save As")
                                : QCoreApplication::translate("corvane::gui::FileChooser", "Open"));
    dialog.setAccessibleName(dialog.windowTitle());

    QStringList names;
    for (const Filter& f : filters) names << nameFilter(f);
    dialog.setNameFilters(names);
    const Filter& chosen = filters[static_cast<std::size_t>(preselected - 1)];
    dialog.selectNameFilter(names[preselected - 1]);
    const QString fallback = QString::fromLatin1(chosen.extension);
    dialog.setDefaultSuffix(fallback);
    // The extension follows the filter the user picks; "All Files" keeps the caller's one.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, names, chooser, fallback](const QString& f) {
        const qsizetype i = names.indexOf(f);
        const QString ext = i < 0 ? QString() : QString::fromLatin1(filtersOf(chooser)[static_cast<std::size_t>(i)].extension);
        dialog.setDefaultSuffix(ext.isEmpty() ? fallback : ext);
    });
}

bool chooseFile(QWidget* owner, FileChooser chooser, QString& name, int preselected) {
    QFileDialog dialog(owner);
    setUpFileChooser(dialog, chooser, preselected);
    if (!name.isEmpty()) {
        const QFileInfo info(name);
        dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    }
    if (dialog.exec() != QDialog::Accepted) return false;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return false;
    name = files.first();
    return true;
}

}  // namespace corvane::gui

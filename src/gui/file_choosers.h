#pragma once
// The program's file choosers: the open and save dialogs of the file commands, each with its
// filters and default extension. The caller's name is both the name offered and the result, so
// a caller that keeps it offers its last chosen name again.
#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

namespace corvane::gui {

enum class FileChooser {
    PacketSave,   // one frame: text dump, raw bytes or packet page
    SessionSave,  // "Export Data...": session files, or pcap and pcapng by extension
    TextDump,     // the packet-list dump
    SessionOpen,  // "Import Data...": session files, or pcap and pcapng by extension
    PacketOpen,   // a packet file
};

// The packet-save chooser's filters, numbered from 1 as callers preselect them.
inline constexpr int kPacketSaveTextFilter = 1;  // "txt"
inline constexpr int kPacketSaveRawFilter = 2;   // "pkt"
inline constexpr int kPacketSaveHtmlFilter = 3;  // "html"

// Sets the dialog up as the given chooser with filter `preselected` (from 1) selected, its
// extension as the default one. Save choosers ask before replacing a file; open choosers take
// only existing files.
void setUpFileChooser(QFileDialog& dialog, FileChooser chooser, int preselected = 1);

// The filter texts a chooser offers, in order, as the dialog shows them.
QStringList fileChooserFilterTexts(FileChooser chooser);

// Runs the chooser modally over owner with `name` offered; true with `name` set to the chosen
// file, false (name unchanged) when it was cancelled.
bool chooseFile(QWidget* owner, FileChooser chooser, QString& name, int preselected = 1);

inline bool choosePacketSaveFile(QWidget* owner, QString& name, int preselected) {
    return chooseFile(owner, FileChooser::PacketSave, name, preselected);
}
inline bool chooseExportFile(QWidget* owner, QString& name) {
    return chooseFile(owner, FileChooser::SessionSave, name);
}
inline bool chooseTextDumpFile(QWidget* owner, QString& name) {
    return chooseFile(owner, FileChooser::TextDump, name);
}
inline bool chooseImportFile(QWidget* owner, QString& name) {
    return chooseFile(owner, FileChooser::SessionOpen, name);
}
inline bool choosePacketOpenFile(QWidget* owner, QString& name) {
    return chooseFile(owner, FileChooser::PacketOpen, name);
}

}  // namespace corvane::gui

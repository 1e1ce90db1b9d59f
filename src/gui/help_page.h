#pragma once
// Where Help Topics goes: the "Help Address" setting, or else the help page installed with the
// program (share/doc/corvane/help.html beside the binary's folder), or else the one in the source
// tree the program was built from.
#include <QUrl>

namespace corvane {
struct SettingsStore;
}

namespace corvane::gui {

QUrl helpAddress(const SettingsStore& settings);

}  // namespace corvane::gui

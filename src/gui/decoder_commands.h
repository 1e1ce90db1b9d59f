#pragma once
// "Save this packet..." once a file is named: the selected row's frame as a page, a dump or raw
// bytes by the name's ending; "Nothing to save!" without a selected row, and "Packet saved!" or
// "Error saving packet!" in the status bar.
#include <QString>

namespace corvane::gui {

struct GuiContext;

bool saveSelectedPacket(GuiContext& context, const QString& path);

}  // namespace corvane::gui

// The decoder family's commands of the main window: Decode (also the packet list's double
// click), "Save this packet...", the packet generator and the Ports dialog.
#include <QString>
#include <optional>

#include "decode/decoder_packet.h"
#include "files/single_packet_save.h"
#include "gui/command_actions.h"
#include "gui/core_texts.h"
#include "gui/decoder_commands.h"
#include "gui/decoder_window.h"
#include "gui/file_choosers.h"
#include "gui/gui_context.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/packet_generator_window.h"
#include "gui/ports_dialog.h"
#include "gui/qt_text.h"

namespace corvane::gui {

namespace {

// The name last chosen for "Save this packet...", offered again.
QString& lastSaveName() {
    static QString name;
    return name;
}

}  // namespace

bool saveSelectedPacket(GuiContext& context, const QString& path) {
    MainWindow* main = context.mainWindow;
    const auto row = main->selectedPacketRow();
    std::optional<bool> saved;
    {
        // The list cannot be cleared while the record is written out.
        const auto lease = context.state.packets.readLease();
        if (row && *row < context.state.packets.size())
            saved = savePacket(path.toStdString(), context.state.packets.record(*row), context.state.ports);
    }
    if (!saved) {
        showMessage(main, kMainCaption, coreText(kNothingToSaveText), MessageIcon::Warning);
        return false;
    }
    main->setStatusText(1, coreText(*saved ? kPacketSavedText : kErrorSavingPacketText));
    return *saved;
}

void createDecoderActions(GuiContext& context) {
    MainWindow* main = context.mainWindow;
    QAction* decode =
        addCommand(main, "decode", MainWindow::tr("&Decode"), [&context] { DecoderWindow::openOnSelection(context); });
    setToolbarLook(decode, "decode", MainWindow::tr("Decode selected packet"));
    addCommand(main, "save_packet", MainWindow::tr("Save this packet..."), [&context] {
        if (!choosePacketSaveFile(context.mainWindow, lastSaveName(), kPacketSaveRawFilter)) return;
        saveSelectedPacket(context, lastSaveName());
    });
    addCommand(main, "packet_generator", MainWindow::tr("&Packet Generator"), [&context] {
        auto* window = new PacketGeneratorWindow(context, context.mainWindow);
        window->show();
    });
    addCommand(main, "ports", MainWindow::tr("&Ports..."), [&context] {
        PortsDialog dialog(context, context.mainWindow);
        dialog.exec();
    });
}

}  // namespace corvane::gui

// The print commands of the main window: "&Print..." (the system's print dialog first), the
// toolbar's Print (straight to the default printer) and "Print Preview"; and those of the decoder
// window.
#include <QAction>
#include <QPointer>

#include "gui/command_actions.h"
#include "gui/decoder_window.h"
#include "gui/print_commands.h"
#include "gui/gui_context.h"
#include "gui/main_window.h"
#include "gui/models/packet_list_model.h"
#include "gui/print_jobs.h"
#include "gui/print_preview_window.h"
#include "print/preview_page.h"

namespace corvane::gui {

namespace {

// A cell of the packet list as printed: the text the list shows, as the core holds it.
std::string printedCell(const MainWindow& window, std::size_t row, int column) {
    return std::string(window.packetModel()->cellView(row, column));
}

// The packet list as the window shows it, read on the GUI thread.
GuiRowReader packetListReader(MainWindow* window) {
    QPointer<MainWindow> mw(window);
    return [mw](std::size_t first, std::size_t count, std::vector<PrintRow>& out) {
        if (!mw) return;
        const std::size_t rows = mw->packetModel()->shownRows();
        for (std::size_t r = first; r < first + count && r < rows; ++r) {
            PrintRow& row = out.emplace_back();
            for (int c = 0; c < kPrintedColumns; ++c) row[c] = printedCell(*mw, r, c);
        }
    };
}

void printPacketList(GuiContext& ctx, bool ask) {
    MainWindow* mw = ctx.mainWindow;
    const std::size_t rows = mw->packetModel()->shownRows();
    startTextPrint(mw, ask, rows, packetListReader(mw));
}

void openPrintPreview(GuiContext& ctx) {
    MainWindow* mw = ctx.mainWindow;
    const auto tab = static_cast<PreviewTab>(mw->currentTab());
    PreviewPage page;
    if (tab == PreviewTab::Alerts) {
        page = buildPreviewPage(tab, mw->packetModel()->shownRows(), [mw](std::size_t row, int column) {
            return printedCell(*mw, row, column);
        });
    } else {
        page = buildPreviewPage(tab, ctx.state);
    }
    auto* preview = new PrintPreviewWindow(mw, ctx.settings, std::move(page.html));
    preview->show();
}

}  // namespace

void connectDecoderPrint(DecoderWindow& window) {
    DecoderWindow* w = &window;
    const auto printPage = [w](bool ask) {
        const QByteArray page = w->pageHtml().toLatin1();
        startHtmlPrint(w, ask, std::string(page.constData(), static_cast<std::size_t>(page.size())));
    };
    QObject::connect(window.printAction(), &QAction::triggered, w, [printPage] { printPage(true); });
    QObject::connect(window.quickPrintAction(), &QAction::triggered, w, [printPage] { printPage(false); });
    window.printAction()->setEnabled(true);
    window.quickPrintAction()->setEnabled(true);
}

void createPrintActions(GuiContext& ctx) {
    MainWindow* mw = ctx.mainWindow;
    addCommand(mw, "print", MainWindow::tr("&Print..."), [&ctx] { printPacketList(ctx, true); });
    // The toolbar's own Print: the packet list on the default printer at once.
    QAction* toolbarPrint = addCommand(mw, "toolbar_print", MainWindow::tr("Print"), [&ctx] { printPacketList(ctx, false); });
    setToolbarLook(toolbarPrint, "print", MainWindow::tr("Print"));
    addCommand(mw, "print_preview", MainWindow::tr("Print Preview"), [&ctx] { openPrintPreview(ctx); });
}

}  // namespace corvane::gui

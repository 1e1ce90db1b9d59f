#pragma once
// The decoder window: one frame shown as its packet page above its hex dump, with a splitter
// between them. It holds its own copy of the frame, steps along the packet list, opens packet
// files and saves the frame as a page, a dump or raw bytes. Modeless; several may be open.
#include <QMainWindow>
#include <QString>

#include "decode/decoder_packet.h"

class QAction;
class QPlainTextEdit;
class QToolBar;

namespace corvane::gui {

struct GuiContext;
class PageBrowser;
class SplitPane;

class DecoderWindow : public QMainWindow {
    Q_OBJECT
public:
    // Opens a window on the packet list's selected row and shows it; with no row selected it
    // shows "Nothing to decode!" instead and returns null.
    static DecoderWindow* openOnSelection(GuiContext& context);

    DecoderWindow(GuiContext& context, DecoderPacket packet, QWidget* parent = nullptr);
    ~DecoderWindow() override;

    const DecoderPacket& packet() const { return packet_; }
    // The packet page of the current frame, as shown (and as printing takes it).
    QString pageHtml() const { return pageHtml_; }
    QString dumpText() const;

    PageBrowser* pageView() const { return page_; }
    QPlainTextEdit* hexView() const { return hex_; }
    // "&Print..." (with the printer dialog) and the toolbar's print on the default printer; they
    // print the page as shown (connected by connectDecoderPrint).
    QAction* printAction() const { return printAction_; }
    QAction* quickPrintAction() const { return quickPrintAction_; }

    void next();
    void previous();
    // "Open..." and "Save as..." once a file is named.
    bool openPacketFile(const QString& path);
    bool saveAs(const QString& path) const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildActions();
    void buildControls();
    void showPacket(bool keepScroll);
    void step(bool forward);

    GuiContext& ctx_;
    DecoderPacket packet_;
    std::string text_;  // the page and then the dump are built here
    QString pageHtml_;
    PageBrowser* page_ = nullptr;
    QPlainTextEdit* hex_ = nullptr;
    SplitPane* split_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QAction* openAction_ = nullptr;
    QAction* saveAction_ = nullptr;
    QAction* printAction_ = nullptr;
    QAction* quickPrintAction_ = nullptr;
    QAction* nextAction_ = nullptr;
    QAction* previousAction_ = nullptr;
    QAction* closeAction_ = nullptr;
};

}  // namespace corvane::gui

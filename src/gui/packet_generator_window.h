#pragma once
// The packet generator: one frame built byte by byte in the hex editor, its decode in the page
// pane above, opened from and saved to packet files, and sent out of the capture adapter exactly
// as it stands. Modeless; any number may be open, each with its own frame.
#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <vector>

#include "platform/raw_send.h"

class QAction;
class QLineEdit;
class QPushButton;

namespace corvane::gui {

struct GuiContext;
class HexEditorWidget;
class PageBrowser;
class SplitPane;

class PacketGeneratorWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kInitialFrameSize = 64;

    explicit PacketGeneratorWindow(GuiContext& context, QWidget* parent = nullptr);
    ~PacketGeneratorWindow() override;
    PageBrowser* pagePane() const { return page_; }
    HexEditorWidget* editor() const { return editor_; }
    QString pageHtml() const { return pageHtml_; }
    std::vector<std::uint8_t> frame() const;

    // "Set": a blank frame of the size in the box (its leading digits; 0 for none).
    void applySize();
    // The Set button and Enter in the size box: when bytes were edited since the last Set, Open or
    // Save, asks first whether to wipe them; false when the user kept them.
    bool pressSet();
    // Bytes were typed (or checksums filled in) since the frame was last set, opened or saved.
    bool edited() const { return edited_; }
    // "Open Packet..." and "Save Packet..." once a file is named. A file that cannot be read, or
    // is longer than the editor holds, leaves the frame as it was (false).
    bool openPacketFile(const QString& path);
    bool savePacketFile(const QString& path);
    // "Send Packet": the frame out of the adapter named in the settings.
    RawSendResult sendPacket();
    // Fills in the IPv4, TCP, UDP and ICMP checksums of the frame as it stands.
    void recomputeFrameChecksums();
    // The decode of the frame as it stands, with the current time.
    void redecode();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildControls();
    void restoreGeometryFromSettings();

    GuiContext& ctx_;
    QLineEdit* sizeBox_ = nullptr;
    QPushButton* setButton_ = nullptr;
    QPushButton* sendButton_ = nullptr;
    PageBrowser* page_ = nullptr;
    HexEditorWidget* editor_ = nullptr;
    SplitPane* split_ = nullptr;
    QAction* openAction_ = nullptr;
    QAction* saveAction_ = nullptr;
    QAction* closeAction_ = nullptr;
    QAction* sendAction_ = nullptr;
    QAction* checksumsAction_ = nullptr;
    std::vector<std::uint8_t> bytes_;  // parse buffer, reused for every redecode
    std::string pageText_;
    QString pageHtml_;
    bool edited_ = false;
};

}  // namespace corvane::gui

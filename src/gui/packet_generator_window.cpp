#include "gui/packet_generator_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include "app_state.h"
#include "decode/packet_page.h"
#include "files/packet_file.h"
#include "generator/frame_checksums.h"
#include "generator/generator_rect.h"
#include "generator/hex_editor.h"
#include "gui/core_texts.h"
#include "gui/window_geometry.h"
#include "gui/file_choosers.h"
#include "gui/gui_context.h"
#include "gui/message_box.h"
#include "gui/qt_text.h"
#include "gui/widgets/hex_editor_widget.h"
#include "gui/widgets/page_browser.h"
#include "gui/widgets/split_pane.h"
#include "settings/settings_keys.h"
#include "settings/splitter_layout.h"
#include "settings/window_rect.h"

namespace corvane::gui {

namespace {

// The untranslated caption: the name the window's position is stored under.
const QString kCaption = QStringLiteral("Packet Generator");
const QString kEmptyPage = QStringLiteral("<html><body bgcolor=#ffffff></body></html>");

// The names last chosen in any generator, offered again.
QString& lastOpenName() {
    static QString name;
    return name;
}
QString& lastSaveName() {
    static QString name;
    return name;
}

// Failures of a send reach the user in a message box of their own, not through the status bar.
class SendMessages final : public FrontEnd {
public:
    void status(int, std::string_view) override {}
    void message(std::string_view caption, std::string_view text, MessageIcon icon) override {
        showMessage(nullptr, coreTextUtf8(caption), coreTextUtf8(text), icon);
    }
};

}  // namespace

PacketGeneratorWindow::PacketGeneratorWindow(GuiContext& context, QWidget* parent)
    : QMainWindow(parent, Qt::Window), ctx_(context) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Packet Generator"));
    setAccessibleName(windowTitle());
    buildControls();
    buildMenus();
    editor_->setBlankFrame(kInitialFrameSize);
    restoreGeometryFromSettings();
}

PacketGeneratorWindow::~PacketGeneratorWindow() = default;

void PacketGeneratorWindow::buildControls() {
    split_ = new SplitPane(kGeneratorPaneTop, this);
    split_->setObjectName(QStringLiteral("splitPane"));
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(8, 6, 8, 6);
    auto* sizeLabel = new QLabel(tr("Packet size:"));
    sizeBox_ = new QLineEdit(QString::number(kInitialFrameSize));
    sizeBox_->setObjectName(QStringLiteral("sizeBox"));
    sizeBox_->setAccessibleName(tr("Packet size"));
    sizeBox_->setMaximumWidth(80);
    sizeLabel->setBuddy(sizeBox_);
    auto* bytesLabel = new QLabel(tr("bytes"));
    setButton_ = new QPushButton(tr("Set"));
    setButton_->setObjectName(QStringLiteral("setButton"));
    setButton_->setAccessibleName(tr("Set"));
    sendButton_ = new QPushButton(tr("Send Packet"));
    sendButton_->setObjectName(QStringLiteral("sendButton"));
    sendButton_->setAccessibleName(tr("Send Packet"));
    row->addWidget(sizeLabel);
    row->addWidget(sizeBox_);
    row->addWidget(bytesLabel);
    row->addWidget(setButton_);
    row->addStretch(1);
    row->addWidget(sendButton_);

    page_ = new PageBrowser;
    page_->setAccessibleName(tr("Packet decode"));
    page_->setHtml(kEmptyPage);
    editor_ = new HexEditorWidget;
    split_->setWidgets(header, page_, editor_);
    setCentralWidget(split_);

    connect(setButton_, &QPushButton::clicked, this, &PacketGeneratorWindow::pressSet);
    connect(sizeBox_, &QLineEdit::returnPressed, this, &PacketGeneratorWindow::pressSet);
    connect(sendButton_, &QPushButton::clicked, this, [this] { sendPacket(); });
    connect(editor_, &HexEditorWidget::frameEdited, this, [this] {
        edited_ = true;
        redecode();
    });
}

void PacketGeneratorWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->setAccessibleName(tr("File"));
    openAction_ = file->addAction(tr("&Open Packet..."));
    openAction_->setObjectName(QStringLiteral("openAction"));
    saveAction_ = file->addAction(tr("&Save Packet..."));
    saveAction_->setObjectName(QStringLiteral("saveAction"));
    file->addSeparator();
    closeAction_ = file->addAction(tr("&Close"));
    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    edit->setAccessibleName(tr("Edit"));
    checksumsAction_ = edit->addAction(tr("Recompute &checksums"));
    checksumsAction_->setObjectName(QStringLiteral("checksumsAction"));
    sendAction_ = menuBar()->addAction(tr("&Send"));

    connect(openAction_, &QAction::triggered, this, [this] {
        if (!choosePacketOpenFile(this, lastOpenName())) return;
        openPacketFile(lastOpenName());
    });
    connect(saveAction_, &QAction::triggered, this, [this] {
        if (!choosePacketSaveFile(this, lastSaveName(), kPacketSaveRawFilter)) return;
        savePacketFile(lastSaveName());
    });
    connect(closeAction_, &QAction::triggered, this, &QWidget::close);
    connect(sendAction_, &QAction::triggered, this, [this] { sendPacket(); });
    connect(checksumsAction_, &QAction::triggered, this, &PacketGeneratorWindow::recomputeFrameChecksums);
}

void PacketGeneratorWindow::restoreGeometryFromSettings() {
    const WindowRect stored = readWindowRect(ctx_.settings, kKeyGeneratorWindowRect).value_or(kGeneratorWindowRectDefault);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize area = screen ? screen->geometry().size() : QSize(1024, 768);
    const WindowRect r = holdGeneratorRect(stored, area.width(), area.height());
    split_->setSplitterPosition(generatorSplitterFromSettings(readInt(ctx_.settings, kKeyGeneratorSplitterPos), r.height()));
    resize(r.width(), r.height());
    move(r.left, r.top);
    keepInsideScreen(*this);
}

void PacketGeneratorWindow::closeEvent(QCloseEvent* event) {
    if (!isMinimized() && !isMaximized()) {
        const QRect g(pos(), size());
        writeWindowRect(ctx_.settings, kKeyGeneratorWindowRect,
                        WindowRect{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()});
        writeInt(ctx_.settings, kKeyGeneratorSplitterPos, split_->splitterPosition());
    }
    event->accept();
}

std::vector<std::uint8_t> PacketGeneratorWindow::frame() const { return editor_->frameBytes(); }

void PacketGeneratorWindow::redecode() {
    editor_->frameBytes(bytes_);
    pageText_.clear();
    appendPacketPage(pageText_, AppState::utcClock(), bytes_, ctx_.state.ports);
    pageHtml_ = latin1(pageText_);
    page_->showPage(pageHtml_);
}

void PacketGeneratorWindow::applySize() {
    const QByteArray typed = sizeBox_->text().toLatin1();
    const HexFrameSize size = hexFrameSizeOf(std::string_view(typed.constData(), static_cast<std::size_t>(typed.size())));
    // A size beyond what the editor holds is shown as the size it got.
    if (size.limited) sizeBox_->setText(QString::number(size.size));
    editor_->setBlankFrame(size.size);
    edited_ = false;
    redecode();
}

bool PacketGeneratorWindow::pressSet() {
    if (edited_) {
        QPointer<QMessageBox> box = new QMessageBox(
            QMessageBox::Question, windowTitle(),
            tr("The bytes typed since the last Set, Open or Save will be lost. Set a blank frame anyway?"),
            QMessageBox::Yes | QMessageBox::No, this);
        box->setAccessibleName(windowTitle());
        box->setDefaultButton(QMessageBox::No);
        for (QAbstractButton* b : box->buttons()) b->setAccessibleName(b->text().remove(QLatin1Char('&')));
        const int answer = box->exec();
        if (!box) return false;  // the window went meanwhile
        delete box.data();
        if (answer != QMessageBox::Yes) return false;
    }
    applySize();
    return true;
}

bool PacketGeneratorWindow::openPacketFile(const QString& path) {
    const auto bytes = readPacketFile(path.toStdString());
    // A file longer than the editor holds is not taken: cutting it would lose its tail.
    if (!bytes || bytes->size() > kHexEditorMaxFrame) return false;
    editor_->setFrame(*bytes);
    sizeBox_->setText(QString::number(editor_->frameSize()));
    edited_ = false;
    redecode();
    return true;
}

bool PacketGeneratorWindow::savePacketFile(const QString& path) {
    if (!writePacketFile(path.toStdString(), editor_->frameBytes())) return false;
    edited_ = false;
    return true;
}

RawSendResult PacketGeneratorWindow::sendPacket() {
    editor_->frameBytes(bytes_);
    SendMessages messages;
    return sendRawFrame(ctx_.adapter, bytes_, messages);
}

void PacketGeneratorWindow::recomputeFrameChecksums() {
    std::vector<std::uint8_t> bytes = editor_->frameBytes();
    const ChecksumsFilled filled = recomputeChecksums(bytes);
    if (!filled.ipv4Header) return;
    editor_->rewriteFrame(bytes);
    edited_ = true;
    redecode();
}

}  // namespace corvane::gui

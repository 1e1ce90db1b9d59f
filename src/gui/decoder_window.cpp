#include "gui/decoder_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolBar>

#include "decode/hex_dump.h"
#include "decode/packet_page.h"
#include "files/single_packet_save.h"
#include "gui/core_texts.h"
#include "gui/file_choosers.h"
#include "gui/gui_context.h"
#include "gui/main_window.h"
#include "gui/message_box.h"
#include "gui/print_commands.h"
#include "gui/models/packet_list_model.h"
#include "gui/qt_text.h"
#include "gui/widgets/page_browser.h"
#include "gui/widgets/split_pane.h"
#include "gui/window_geometry.h"
#include "settings/settings_keys.h"
#include "settings/splitter_layout.h"

namespace corvane::gui {

namespace {

// The untranslated caption: the name the window's position is stored under.
const QString kCaption = QStringLiteral("Decoder");

// The names last chosen in any decoder window, offered again.
QString& lastOpenName() {
    static QString name;
    return name;
}
QString& lastSaveName() {
    static QString name;
    return name;
}

// The frame of a row of the packet list, copied while the list cannot be cleared under us.
std::optional<DecoderPacket> copyRow(const GuiContext& ctx, std::size_t row) {
    const auto lease = ctx.state.packets.readLease();
    if (row >= ctx.state.packets.size()) return std::nullopt;
    return copyDecoderPacket(ctx.state.packets.record(row));
}

// The rows the list has taken in, in capture order (the view may be sorted or filtered).
std::size_t shownRows(const GuiContext& ctx) { return ctx.mainWindow->packetModel()->shownRows(); }

}  // namespace

DecoderWindow* DecoderWindow::openOnSelection(GuiContext& context) {
    MainWindow* main = context.mainWindow;
    const auto row = main ? main->selectedPacketRow() : std::nullopt;
    auto packet = row ? copyRow(context, *row) : std::nullopt;
    if (!packet) {
        showMessage(main, kMainCaption, coreText(kNothingToDecodeText), MessageIcon::Warning);
        return nullptr;
    }
    auto* window = new DecoderWindow(context, std::move(*packet), main);
    window->show();
    return window;
}

DecoderWindow::DecoderWindow(GuiContext& context, DecoderPacket packet, QWidget* parent)
    : QMainWindow(parent, Qt::Window), ctx_(context), packet_(std::move(packet)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Decoder"));
    setAccessibleName(windowTitle());
    buildActions();
    buildControls();
    split_->setSplitterPosition(decoderSplitterFromSettings(readInt(ctx_.settings, kKeyDecoderSplitterPos)));
    resize(640, 560);
    restoreWindowRect(*this, ctx_.settings, kCaption);
    showPacket(false);
}

DecoderWindow::~DecoderWindow() = default;

void DecoderWindow::buildActions() {
    QStyle* s = style();
    openAction_ = new QAction(s->standardIcon(QStyle::SP_DialogOpenButton), tr("Open..."), this);
    openAction_->setObjectName(QStringLiteral("openAction"));
    saveAction_ = new QAction(s->standardIcon(QStyle::SP_DialogSaveButton), tr("&Save as..."), this);
    saveAction_->setObjectName(QStringLiteral("saveAction"));
    printAction_ = new QAction(tr("&Print..."), this);
    quickPrintAction_ = new QAction(QIcon::fromTheme(QStringLiteral("document-print"), s->standardIcon(QStyle::SP_FileIcon)),
                                    tr("Print"), this);
    previousAction_ = new QAction(s->standardIcon(QStyle::SP_ArrowBack), tr("&Previous"), this);
    previousAction_->setObjectName(QStringLiteral("previousAction"));
    nextAction_ = new QAction(s->standardIcon(QStyle::SP_ArrowForward), tr("&Next"), this);
    nextAction_->setObjectName(QStringLiteral("nextAction"));
    closeAction_ = new QAction(s->standardIcon(QStyle::SP_DialogCloseButton), tr("&Close"), this);
    connectDecoderPrint(*this);
    openAction_->setToolTip(tr("Open"));
    saveAction_->setToolTip(tr("Save as"));
    previousAction_->setToolTip(tr("Previous"));
    nextAction_->setToolTip(tr("Next"));
    closeAction_->setToolTip(tr("Close"));

    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->setAccessibleName(tr("File"));
    file->addAction(openAction_);
    file->addAction(saveAction_);
    file->addSeparator();
    file->addAction(printAction_);
    file->addSeparator();
    file->addAction(closeAction_);
    QMenu* packetMenu = menuBar()->addMenu(tr("&Packet"));
    packetMenu->setAccessibleName(tr("Packet"));
    packetMenu->addAction(nextAction_);
    packetMenu->addAction(previousAction_);

    connect(openAction_, &QAction::triggered, this, [this] {
        if (!choosePacketOpenFile(this, lastOpenName())) return;
        openPacketFile(lastOpenName());
    });
    connect(saveAction_, &QAction::triggered, this, [this] {
        if (!choosePacketSaveFile(this, lastSaveName(), kPacketSaveHtmlFilter)) return;
        saveAs(lastSaveName());
    });
    connect(nextAction_, &QAction::triggered, this, &DecoderWindow::next);
    connect(previousAction_, &QAction::triggered, this, &DecoderWindow::previous);
    connect(closeAction_, &QAction::triggered, this, &QWidget::close);
}

void DecoderWindow::buildControls() {
    split_ = new SplitPane(kDecoderPaneTop, this);
    split_->setObjectName(QStringLiteral("splitPane"));
    toolBar_ = new QToolBar;
    toolBar_->setIconSize(QSize(16, 16));
    toolBar_->setAccessibleName(tr("Decoder toolbar"));
    toolBar_->addAction(openAction_);
    toolBar_->addAction(saveAction_);
    toolBar_->addAction(quickPrintAction_);
    toolBar_->addSeparator();
    toolBar_->addAction(previousAction_);
    toolBar_->addAction(nextAction_);
    toolBar_->addSeparator();
    toolBar_->addAction(closeAction_);
    for (QAction* a : toolBar_->actions())
        if (QWidget* w = toolBar_->widgetForAction(a)) w->setAccessibleName(a->toolTip());

    page_ = new PageBrowser;
    page_->setAccessibleName(tr("Packet page"));
    hex_ = new QPlainTextEdit;
    hex_->setReadOnly(true);
    hex_->setLineWrapMode(QPlainTextEdit::NoWrap);
    hex_->setAccessibleName(tr("Hex dump"));
    QFont font(QStringLiteral("Courier New"), 8);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setStyleStrategy(QFont::PreferNoShaping);  // plain columns of Latin text
    hex_->setFont(font);
    hex_->document()->setUndoRedoEnabled(false);
    hex_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    split_->setWidgets(toolBar_, page_, hex_);
    setCentralWidget(split_);
}

void DecoderWindow::showPacket(bool keepScroll) {
    text_.clear();
    appendPacketPage(text_, packet_.time, packet_.bytes, ctx_.state.ports);
    pageHtml_ = latin1(text_);
    page_->showPage(pageHtml_, keepScroll);
    text_.clear();
    appendHexDump(text_, packet_.bytes);
    QString dump = latin1(text_);
    dump.remove(QLatin1Char('\r'));  // the view breaks lines at "\n"
    hex_->setPlainText(dump);
}

QString DecoderWindow::dumpText() const { return hex_->toPlainText(); }

void DecoderWindow::step(bool forward) {
    MainWindow* main = ctx_.mainWindow;
    if (!main) return;
    const std::size_t rows = shownRows(ctx_);
    const auto selected = main->selectedPacketRow();
    // Next and Previous go in capture order, past the rows the display filter hides.
    auto to = forward ? nextDecoderRow(selected, rows) : previousDecoderRow(selected, rows);
    while (to && !main->packetRowShown(*to)) to = forward ? nextDecoderRow(to, rows) : previousDecoderRow(to, rows);
    if (!to) return;
    auto packet = copyRow(ctx_, *to);
    if (!packet) return;
    main->selectPacketRow(*to);
    packet_ = std::move(*packet);
    showPacket(true);
}

void DecoderWindow::next() { step(true); }
void DecoderWindow::previous() { step(false); }

bool DecoderWindow::openPacketFile(const QString& path) {
    DecoderOpenResult opened = openDecoderPacket(path.toStdString());
    if (!opened.packet) {
        showMessage(this, kMainCaption, coreText(opened.error),
                    MessageIcon::Warning);
        return false;
    }
    packet_ = std::move(*opened.packet);
    showPacket(false);
    return true;
}

bool DecoderWindow::saveAs(const QString& path) const {
    return savePacket(path.toStdString(), packet_.record(), ctx_.state.ports);
}

void DecoderWindow::closeEvent(QCloseEvent* event) {
    saveWindowRect(*this, ctx_.settings, kCaption);
    writeInt(ctx_.settings, kKeyDecoderSplitterPos, split_->splitterPosition());
    event->accept();
}

}  // namespace corvane::gui

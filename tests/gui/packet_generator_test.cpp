// The packet generator: the size box and Set, typing with the decode following, packet files,
// checksums on request, the kept rectangle and splitter, and a send captured on a veth pair.
#include <pcap/pcap.h>

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QPushButton>
#include <QTemporaryDir>

#include "../platform/veth_namespace.h"
#include "decode/packet_page.h"
#include "gui/packet_generator_window.h"
#include "gui/widgets/hex_editor_widget.h"
#include "gui/widgets/page_browser.h"
#include "gui/widgets/split_pane.h"
#include "gui_fixture.h"
#include "modal_answers.h"
#include "sample_frames.h"
#include "settings/window_rect.h"

namespace corvane::gui::test {
namespace {

// The page without its time-stamp line, which follows the clock.
QString afterTimestamp(const QString& page) { return page.mid(page.indexOf("<HR>")); }
QString expectedPage(const Bytes& frame, const PortTable& ports) {
    std::string page;
    appendPacketPage(page, PacketTime{}, frame, ports);
    return afterTimestamp(QString::fromLatin1(page.data(), static_cast<qsizetype>(page.size())));
}

QString hexDigits(const Bytes& frame) {
    QString s;
    for (std::uint8_t b : frame) s += QString::asprintf("%02x", b);
    return s;
}

class GeneratorTest : public GuiTest {
protected:
    PacketGeneratorWindow* open() {
        auto* g = new PacketGeneratorWindow(ctx);
        g->show();
        opened.push_back(g);
        return g;
    }
    ~GeneratorTest() override {
        for (auto& g : opened)
            if (g) g->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::vector<QPointer<PacketGeneratorWindow>> opened;
};

TEST_F(GeneratorTest, OpensBlankAndSetChangesTheSize) {
    PacketGeneratorWindow* g = open();
    EXPECT_EQ(g->windowTitle(), "Packet Generator");
    EXPECT_EQ(findWidget<QLineEdit>(*g, "sizeBox")->text(), "64");
    EXPECT_EQ(g->editor()->model().lines.lines.size(), 4u);
    EXPECT_EQ(g->editor()->lineText(3).left(6), "0030: ");
    EXPECT_TRUE(g->pageHtml().isEmpty());  // no decode until the first edit

    struct Case {
        const char* typed;
        const char* shown;
        std::size_t size, lines;
    } cases[] = {
        {"20", "20", 20, 2}, {"abc", "abc", 0, 0}, {"0", "0", 0, 0},
        {"007", "007", 7, 1}, {"70000", "65536", 65536, 4096}, {"1514", "1514", 1514, 95},
    };
    for (const Case& c : cases) {
        findWidget<QLineEdit>(*g, "sizeBox")->setText(c.typed);
        QTest::mouseClick(findWidget<QPushButton>(*g, "setButton"), Qt::LeftButton);
        EXPECT_EQ(findWidget<QLineEdit>(*g, "sizeBox")->text(), c.shown) << c.typed;
        EXPECT_EQ(g->editor()->frameSize(), c.size) << c.typed;
        EXPECT_EQ(g->editor()->model().lines.lines.size(), c.lines) << c.typed;
        EXPECT_EQ(afterTimestamp(g->pageHtml()), expectedPage(Bytes(c.size), state.ports)) << c.typed;
    }
    findWidget<QLineEdit>(*g, "sizeBox")->setText("20");
    g->applySize();
    EXPECT_EQ(g->editor()->lineText(1), "0010: 00 00 00 00" + QString(37, ' ') + "| ...." + QString(12, ' '));

    // A second window starts blank at 64 bytes, whatever the first one holds.
    PacketGeneratorWindow* second = open();
    EXPECT_EQ(findWidget<QLineEdit>(*second, "sizeBox")->text(), "64");
    EXPECT_EQ(second->frame(), Bytes(64));
    EXPECT_EQ(g->frame(), Bytes(20));
}

TEST_F(GeneratorTest, TypedDigitsAreDecodedAsTheyComeIn) {
    window();  // loads the port labels
    PacketGeneratorWindow* g = open();
    const Bytes frame = udpFrame(64);
    int decodes = 0;
    QObject::connect(g->editor(), &HexEditorWidget::frameEdited, [&] { ++decodes; });
    g->editor()->setFocus();
    QTest::keyClicks(g->editor(), "4");
    QTest::keyClicks(g->editor(), "1");
    EXPECT_EQ(decodes, 2);
    EXPECT_EQ(g->editor()->lineText(0).mid(6, 3), "41 ");
    EXPECT_EQ(g->editor()->lineText(0)[56], QChar('A'));
    Bytes expected(64);
    expected[0] = 0x41;
    EXPECT_EQ(afterTimestamp(g->pageHtml()), expectedPage(expected, state.ports));

    // Upper-case letters and other keys change nothing; Home goes back to the first digit.
    QTest::keyClicks(g->editor(), "AFxyz ");
    EXPECT_EQ(decodes, 2);
    QTest::keyClick(g->editor(), Qt::Key_Home);
    QTest::keyClicks(g->editor(), hexDigits(frame));
    EXPECT_EQ(decodes, 2 + 128);
    EXPECT_EQ(g->frame(), frame);
    EXPECT_EQ(afterTimestamp(g->pageHtml()), expectedPage(frame, state.ports));
    EXPECT_NE(g->pageHtml().indexOf("( dns )"), -1);
    EXPECT_EQ(g->editor()->model().caret, (HexCaret{3, 52}));  // the last digit: the caret stays
}

// Set wipes the frame: after an edit it asks first, and No keeps every byte typed. After a Set,
// an Open or a Save there is nothing to lose and it asks nothing.
TEST_F(GeneratorTest, SetAsksBeforeWipingEditedBytes) {
    PacketGeneratorWindow* g = open();
    int asked = 0;
    QMessageBox::StandardButton reply = QMessageBox::No;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        ++asked;
        EXPECT_EQ(box->windowTitle(), "Packet Generator");
        box->button(reply)->click();
    });
    answerer.start(5);
    const auto type = [&](const char* digits) {
        g->editor()->setFocus();
        QTest::keyClick(g->editor(), Qt::Key_Home);
        QTest::keyClicks(g->editor(), digits);
    };
    const auto pressSet = [&] { QTest::mouseClick(findWidget<QPushButton>(*g, "setButton"), Qt::LeftButton); };

    findWidget<QLineEdit>(*g, "sizeBox")->setText("20");
    pressSet();  // nothing typed yet
    EXPECT_EQ(asked, 0);
    type("4142");
    pressSet();  // No: the bytes stay
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(g->frame().size(), 20u);
    EXPECT_EQ(g->frame()[1], 0x42);
    reply = QMessageBox::Yes;
    QTest::keyClick(findWidget<QLineEdit>(*g, "sizeBox"), Qt::Key_Return);  // Enter in the size box is Set too
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(g->frame(), Bytes(20));
    pressSet();
    EXPECT_EQ(asked, 2);

    // Saved, then Set: nothing to lose. Opened, then Set: the same.
    type("ff");
    const std::string file = home.file("kept.pkt");
    ASSERT_TRUE(g->savePacketFile(QString::fromStdString(file)));
    pressSet();
    EXPECT_EQ(asked, 2);
    type("ee");
    ASSERT_TRUE(g->openPacketFile(QString::fromStdString(file)));
    EXPECT_EQ(g->frame()[0], 0xff);
    pressSet();
    EXPECT_EQ(asked, 2);
}

TEST_F(GeneratorTest, PacketFilesAndChecksums) {
    QTemporaryDir dir;
    const Bytes frame = udpFrame(60);
    {
        QFile f(dir.filePath("sixty.pkt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(frame.data()), static_cast<qint64>(frame.size()));
    }
    QFile(dir.filePath("empty.pkt")).open(QIODevice::WriteOnly);
    {
        QFile big(dir.filePath("big.pkt"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        big.write(QByteArray(static_cast<int>(kHexEditorMaxFrame) + 1, 'x'));
    }
    PacketGeneratorWindow* g = open();
    ModalAnswers answers;
    answers.chooseFile(dir.filePath("sixty.pkt"));
    findAction(*g, "openAction")->trigger();
    EXPECT_EQ(findWidget<QLineEdit>(*g, "sizeBox")->text(), "60");
    EXPECT_EQ(g->editor()->model().lines.lines.size(), 4u);
    EXPECT_EQ(g->frame(), frame);
    EXPECT_EQ(afterTimestamp(g->pageHtml()), expectedPage(frame, state.ports));
    EXPECT_FALSE(g->openPacketFile(dir.filePath("empty.pkt")));  // the frame stays
    EXPECT_FALSE(g->openPacketFile(dir.filePath("missing.pkt")));
    EXPECT_FALSE(g->openPacketFile(dir.filePath("big.pkt")));  // more than the editor holds
    EXPECT_EQ(g->frame(), frame);
    findAction(*g, "openAction")->trigger();  // cancelled
    EXPECT_EQ(answers.choosersCancelled, 1);

    answers.chooseFile(dir.filePath("saved"));  // the packet-file extension is appended
    findAction(*g, "saveAction")->trigger();
    PacketGeneratorWindow* other = open();
    ASSERT_TRUE(other->openPacketFile(dir.filePath("saved.pkt")));
    EXPECT_EQ(other->frame(), frame);

    // Checksums are filled in only on request; the caret stays where it was.
    g->editor()->setFocus();
    QTest::keyClick(g->editor(), Qt::Key_Right);
    findAction(*g, "checksumsAction")->trigger();
    const Bytes fixed = g->frame();
    ASSERT_EQ(fixed.size(), frame.size());
    for (std::size_t i = 0; i < frame.size(); ++i) {
        const bool checksum = i == 24 || i == 25 || i == 40 || i == 41;  // IPv4 header, UDP
        if (!checksum) {
            EXPECT_EQ(fixed[i], frame[i]) << i;
        }
    }
    EXPECT_NE(fixed, frame);
    EXPECT_EQ(g->editor()->model().caret, (HexCaret{0, 7}));
    EXPECT_EQ(afterTimestamp(g->pageHtml()), expectedPage(fixed, state.ports));
    EXPECT_TRUE(answers.boxes.empty());
}

TEST_F(GeneratorTest, RectangleAndSplitterKept) {
    writeWindowRect(settings, kKeyGeneratorWindowRect, WindowRect{50000, 40000, 50580, 40450});
    writeInt(settings, kKeyGeneratorSplitterPos, 20);
    PacketGeneratorWindow* g = open();
    // A rectangle far off the screen (held to 1000 x 1000) ends inside the screen's available area.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(area.contains(g->frameGeometry())) << g->frameGeometry().x() << "," << g->frameGeometry().y();
    EXPECT_EQ(g->frameGeometry().size(), area.size());  // held to 1000 x 1000, then to the screen
    EXPECT_EQ(findWidget<SplitPane>(*g, "splitPane")->splitterPosition(), 60);
    findWidget<SplitPane>(*g, "splitPane")->setSplitterPosition(200);
    g->resize(580, 450);
    g->move(120, 130);
    g->close();
    EXPECT_EQ(readWindowRect(settings, kKeyGeneratorWindowRect), (WindowRect{120, 130, 700, 580}));
    EXPECT_EQ(readInt(settings, kKeyGeneratorSplitterPos), 200);

    PacketGeneratorWindow* again = open();
    EXPECT_EQ(again->pos(), QPoint(120, 130));
    EXPECT_EQ(findWidget<SplitPane>(*again, "splitPane")->splitterPosition(), 200);
    EXPECT_EQ(again->pagePane()->geometry().top(), 40);
    EXPECT_EQ(again->pagePane()->geometry().height(), 159);
}

TEST_F(GeneratorTest, SendToAnAdapterThatCannotOpen) {
    ctx.adapter = "corvane-none0";
    PacketGeneratorWindow* g = open();
    ModalAnswers answers;
    EXPECT_EQ(g->sendPacket(), RawSendResult::OpenFailed);
    ASSERT_EQ(answers.boxes.size(), 1u);
    EXPECT_EQ(answers.boxes[0].caption, "Corvane 2.0");
    EXPECT_EQ(answers.boxes[0].text, "Unable to open adapter");
    EXPECT_EQ(answers.boxes[0].icon, QMessageBox::Critical);
}

TEST_F(GeneratorTest, LiveSendIsCapturedOnTheOtherEnd) {
    if (!isRoot()) GTEST_SKIP() << "veth pairs in a namespace need root";
    corvane::testing::VethNamespace ns("g");
    ASSERT_TRUE(ns.ok());
    ASSERT_TRUE(ns.enter());
    char errbuf[PCAP_ERRBUF_SIZE] = {};
    pcap_t* capture = pcap_open_live(ns.captureEnd.c_str(), 2000, 1, 50, errbuf);
    ASSERT_NE(capture, nullptr) << errbuf;
    ASSERT_EQ(pcap_setnonblock(capture, 1, errbuf), 0);

    ctx.adapter = ns.sendEnd;
    PacketGeneratorWindow* g = open();
    findWidget<QLineEdit>(*g, "sizeBox")->setText("60");
    g->applySize();
    g->editor()->setFocus();
    const Bytes frame = udpFrame(60, 'q');
    QTest::keyClicks(g->editor(), hexDigits(frame));
    ASSERT_EQ(g->frame(), frame);
    QTest::mouseClick(findWidget<QPushButton>(*g, "sendButton"), Qt::LeftButton);

    bool seen = false;
    EXPECT_TRUE(waitFor([&] {
        pcap_pkthdr* header = nullptr;
        const u_char* data = nullptr;
        while (pcap_next_ex(capture, &header, &data) == 1) {
            seen = seen || Bytes(data, data + header->caplen) == frame;
        }
        return seen;
    }));
    pcap_close(capture);
    ns.leave();
}

}  // namespace
}  // namespace corvane::gui::test

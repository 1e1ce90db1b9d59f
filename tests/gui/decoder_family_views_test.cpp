// The decoder, the packet generator and the Ports dialog as a person and a screen reader meet
// them: pictures under /tmp to look at, and an accessible name on every control.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBrowser>

#include "gui/decoder_window.h"
#include "gui/packet_generator_window.h"
#include "gui/ports_dialog.h"
#include "gui/widgets/hex_editor_widget.h"
#include "gui_fixture.h"
#include "sample_frames.h"

namespace corvane::gui::test {
namespace {

using DecoderFamilyViews = GuiTest;

// Controls a person can reach with the keyboard or a screen reader must be able to name.
QStringList unnamedControls(const QWidget& window) {
    QStringList unnamed;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                             qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractScrollArea*>(w);
        if (control && w->isVisibleTo(&window) && w->accessibleName().isEmpty())
            unnamed << QString::fromLatin1(w->metaObject()->className()) + " " + w->objectName();
    }
    return unnamed;
}

TEST_F(DecoderFamilyViews, PicturesAndAccessibleNames) {
    MainWindow& w = window();
    const Bytes frame = tcpFrame(300);
    state.packets.append({2026, 12, 4, 31, 9, 5, 7, 42}, frame, {"t", "s", "d", "n", "ty", "i", "m"});
    w.pumpPublishedRows();
    w.selectPacketRow(0);

    DecoderWindow* decoder = DecoderWindow::openOnSelection(ctx);
    ASSERT_NE(decoder, nullptr);
    decoder->resize(640, 560);
    auto* generator = new PacketGeneratorWindow(ctx, &w);
    generator->show();
    QTemporaryDir dir;
    QFile file(dir.filePath("frame.pkt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(frame.data()), static_cast<qint64>(frame.size()));
    file.close();
    ASSERT_TRUE(generator->openPacketFile(file.fileName()));
    generator->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(generator));
    generator->editor()->setFocus();
    QTest::keyClick(generator->editor(), Qt::Key_Down);
    QTest::keyClick(generator->editor(), Qt::Key_Right);
    PortsDialog ports(ctx, &w);
    ports.show();
    generator->activateWindow();
    (void)QTest::qWaitForWindowActive(generator);  // the offscreen platform may not activate it
    QCoreApplication::processEvents();

    const std::pair<QWidget*, const char*> views[] = {
        {decoder, "corvane-decoder.png"}, {generator, "corvane-generator.png"}, {&ports, "corvane-ports.png"}};
    for (const auto& [view, picture] : views) {
        EXPECT_TRUE(view->grab().save(QDir::temp().filePath(picture))) << picture;
        EXPECT_EQ(unnamedControls(*view), QStringList{}) << picture;
    }
    decoder->close();
    generator->close();
}

}  // namespace
}  // namespace corvane::gui::test

#include "gui/file_choosers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

namespace corvane::gui {
namespace {

struct ChooserCase {
    FileChooser chooser;
    int preselected;
    QStringList texts;
    QFileDialog::AcceptMode mode;
    QString suffix;
};

TEST(FileChoosers, FiltersModesAndDefaultExtensions) {
    const QString all = QStringLiteral("All Files (*.*)");
    const std::vector<ChooserCase> cases = {
        {FileChooser::PacketSave, 1, {"Text Dump (*.TXT)", "Raw Data (*.PKT)", "HTML Files (*.HTML)", all},
         QFileDialog::AcceptSave, "txt"},
        {FileChooser::PacketSave, 2, {}, QFileDialog::AcceptSave, "pkt"},
        {FileChooser::PacketSave, 3, {}, QFileDialog::AcceptSave, "html"},
        {FileChooser::SessionSave, 1, {"Capture Session (*.CRV)", "pcap Files (*.PCAP)", "pcapng Files (*.PCAPNG)", all},
         QFileDialog::AcceptSave, "crv"},
        {FileChooser::TextDump, 1, {"Text Files (*.TXT)", all}, QFileDialog::AcceptSave, "txt"},
        {FileChooser::SessionOpen, 1, {"Capture Session (*.CRV)", "pcap Files (*.PCAP *.PCAPNG)", all},
         QFileDialog::AcceptOpen, "crv"},
        {FileChooser::PacketOpen, 1, {"Raw Data (*.PKT)", all}, QFileDialog::AcceptOpen, "pkt"},
    };
    for (const ChooserCase& c : cases) {
        SCOPED_TRACE(c.suffix.toStdString());
        if (!c.texts.isEmpty()) {
            EXPECT_EQ(fileChooserFilterTexts(c.chooser), c.texts);
        }
        QFileDialog dialog;
        setUpFileChooser(dialog, c.chooser, c.preselected);
        EXPECT_EQ(dialog.acceptMode(), c.mode);
        EXPECT_EQ(dialog.fileMode(), c.mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        EXPECT_FALSE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_EQ(dialog.defaultSuffix(), c.suffix);
        EXPECT_TRUE(dialog.selectedNameFilter().startsWith(fileChooserFilterTexts(c.chooser)[c.preselected - 1]));
    }
}

TEST(FileChoosers, DefaultExtensionFollowsThePickedFilter) {
    QFileDialog dialog;
    setUpFileChooser(dialog, FileChooser::PacketSave, kPacketSaveRawFilter);
    const QStringList filters = dialog.nameFilters();
    Q_EMIT dialog.filterSelected(filters[2]);
    EXPECT_EQ(dialog.defaultSuffix(), "html");
    Q_EMIT dialog.filterSelected(filters[3]);  // "All Files" keeps the caller's extension
    EXPECT_EQ(dialog.defaultSuffix(), "pkt");
}

// Runs `act` on the chooser once it is shown.
void whenChooserOpens(std::function<void(QFileDialog&)> act) {
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
}

TEST(FileChoosers, ChosenNameGetsTheExtensionAndCancelKeepsTheName) {
    QTemporaryDir dir;
    QString name = dir.filePath("first.txt");
    whenChooserOpens([&](QFileDialog& d) {
        // The caller's last name is offered again.
        EXPECT_EQ(QDir(d.directory()).absolutePath(), QDir(dir.path()).absolutePath());
        auto* edit = d.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), "first.txt");
        edit->setText("packets");
        static_cast<QDialog&>(d).accept();  // as the dialog's Save button does
    });
    ASSERT_TRUE(chooseTextDumpFile(nullptr, name));
    EXPECT_EQ(name, dir.filePath("packets.txt"));

    whenChooserOpens([](QFileDialog& d) { d.reject(); });
    EXPECT_FALSE(chooseExportFile(nullptr, name));
    EXPECT_EQ(name, dir.filePath("packets.txt"));
}

TEST(FileChoosers, OpenChooserReturnsAnExistingFile) {
    QTemporaryDir dir;
    QFile file(dir.filePath("frame.pkt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("abc");
    file.close();
    QString name = dir.filePath("frame.pkt");
    whenChooserOpens([](QFileDialog& d) { static_cast<QDialog&>(d).accept(); });
    ASSERT_TRUE(choosePacketOpenFile(nullptr, name));
    EXPECT_EQ(name, dir.filePath("frame.pkt"));
}

}  // namespace
}  // namespace corvane::gui

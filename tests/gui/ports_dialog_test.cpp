// The Ports dialog: its listing, Add and Delete Selected with their message boxes, and edits that
// reach the live port table while a capture runs.
#include <sys/socket.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <unistd.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "capture/packet_list.h"
#include "decode/port_dialog.h"
#include "gui/ports_dialog.h"
#include "gui_fixture.h"
#include "modal_answers.h"

namespace corvane::gui::test {
namespace {

QStringList rowTexts(const QTreeWidget* list, int row) {
    const QTreeWidgetItem* item = list->topLevelItem(row);
    return item ? QStringList{item->text(0), item->text(1), item->text(2)} : QStringList{};
}

using PortsDialogTest = GuiTest;

TEST_F(PortsDialogTest, ListsTheTableAndEditsIt) {
    window();
    PortsDialog dialog(ctx);
    EXPECT_EQ(dialog.windowTitle(), "Protocols");
    const std::vector<PortDialogRow> rows = portDialogRows(state.ports);
    ASSERT_EQ(dialog.list()->topLevelItemCount(), static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rowTexts(dialog.list(), static_cast<int>(i)),
                  (QStringList{QString::fromStdString(rows[i].label), QString::fromStdString(rows[i].port),
                               QString::fromStdString(rows[i].protocol)}));
    EXPECT_EQ(findWidget<QComboBox>(dialog, "protocolList")->currentText(), "udp");
    EXPECT_EQ(dialog.list()->columnWidth(0), 70);
    EXPECT_TRUE(findWidget<QPushButton>(dialog, "closeButton")->isDefault());

    ModalAnswers answers;
    struct Case {
        const char* port;
        const char* label;
        int protocol;
        const char* message;  // empty when added
        QMessageBox::Icon icon;
    } cases[] = {
        {"8080", "", 1, "You must enter a label", QMessageBox::Information},
        {"0", "zero", 0, "Port number must be between 1 and 65536", QMessageBox::Information},
        {"80", "web", 1, "Entry already exists in table", QMessageBox::Warning},
        {"080", "web-udp", 0, "", QMessageBox::NoIcon},
    };
    for (const Case& c : cases) {
        const int before = dialog.list()->topLevelItemCount();
        QTest::keyClicks(findWidget<QLineEdit>(dialog, "portEdit"), QString(c.port));
        QTest::keyClicks(findWidget<QLineEdit>(dialog, "labelEdit"), QString(c.label));
        findWidget<QComboBox>(dialog, "protocolList")->setCurrentIndex(c.protocol);
        QTest::mouseClick(findWidget<QPushButton>(dialog, "addButton"), Qt::LeftButton);
        if (*c.message) {
            ASSERT_FALSE(answers.boxes.empty()) << c.port;
            EXPECT_EQ(answers.boxes.back().caption, "Corvane 2.0");
            EXPECT_EQ(answers.boxes.back().text, c.message);
            EXPECT_EQ(answers.boxes.back().icon, c.icon);
            EXPECT_EQ(dialog.list()->topLevelItemCount(), before);
        } else {
            EXPECT_EQ(rowTexts(dialog.list(), before), (QStringList{c.label, c.port, "udp"}));
        }
        findWidget<QLineEdit>(dialog, "portEdit")->clear();
        findWidget<QLineEdit>(dialog, "labelEdit")->clear();
    }
    EXPECT_EQ(answers.boxes.size(), 3u);
    EXPECT_STREQ(lookupPortLabel(state.ports, 80, kPortUdp), "web-udp");
    // The edits take only digits, at most five of them, and labels of at most 15 characters.
    QTest::keyClicks(findWidget<QLineEdit>(dialog, "portEdit"), "12a345678");
    EXPECT_EQ(findWidget<QLineEdit>(dialog, "portEdit")->text(), "12345");
    QTest::keyClicks(findWidget<QLineEdit>(dialog, "labelEdit"), "a-label-of-twenty-chars");
    EXPECT_EQ(findWidget<QLineEdit>(dialog, "labelEdit")->text().size(), 15);

    // Delete Selected: nothing without a selection; the row typed as "080" removes port 80.
    const int count = dialog.list()->topLevelItemCount();
    QTest::mouseClick(findWidget<QPushButton>(dialog, "deleteButton"), Qt::LeftButton);
    EXPECT_EQ(dialog.list()->topLevelItemCount(), count);
    dialog.list()->setCurrentItem(dialog.list()->topLevelItem(count - 1));
    QTest::mouseClick(findWidget<QPushButton>(dialog, "deleteButton"), Qt::LeftButton);
    EXPECT_EQ(dialog.list()->topLevelItemCount(), count - 1);
    EXPECT_EQ(lookupPortLabel(state.ports, 80, kPortUdp), nullptr);
    // A row whose entry is already gone stays, with "Error removing entry".
    removePortEntry(state.ports, 7, kPortTcp);
    dialog.list()->setCurrentItem(dialog.list()->topLevelItem(0));
    QTest::mouseClick(findWidget<QPushButton>(dialog, "deleteButton"), Qt::LeftButton);
    ASSERT_EQ(answers.boxes.size(), 4u);
    EXPECT_EQ(answers.boxes.back().text, "Error removing entry");
    EXPECT_EQ(answers.boxes.back().icon, QMessageBox::NoIcon);
    EXPECT_EQ(dialog.list()->topLevelItemCount(), count - 1);
}

TEST_F(PortsDialogTest, LiveLabelReachesTheRowsOfARunningCapture) {
    if (!isRoot()) GTEST_SKIP() << "capturing on lo needs root";
    MainWindow& w = window("lo");
    ASSERT_TRUE(w.startCapture());
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(47123);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    auto labelled = [&](const char* label, int milliseconds) {
        return waitFor([&] {
            ::sendto(fd, "x", 1, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
            for (std::size_t i = state.packets.size(); i-- > 0;)
                if (state.packets.text(i, ColInfo) == label) return true;
            return false;
        }, milliseconds);
    };
    EXPECT_FALSE(labelled("corvane-live", 500));
    {
        PortsDialog dialog(ctx, &w);
        QTest::keyClicks(findWidget<QLineEdit>(dialog, "portEdit"), "47123");
        QTest::keyClicks(findWidget<QLineEdit>(dialog, "labelEdit"), "corvane-live");
        QTest::mouseClick(findWidget<QPushButton>(dialog, "addButton"), Qt::LeftButton);
    }
    EXPECT_TRUE(labelled("corvane-live", 5000));
    ::close(fd);
    w.stopCapture();
}

}  // namespace
}  // namespace corvane::gui::test

// The files the user keeps in the config directory: a rules file in either form is read and left
// as it is, a damaged one is set aside, dialogs write their files when they end, and the settings
// file keeps what another program wrote while this one ran.
#include <QAbstractItemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "decode/port_table.h"
#include "gui/logging_options_dialog.h"
#include "gui/models/rule_rows_model.h"
#include "gui/ports_dialog.h"
#include "gui/rules_manager.h"
#include "gui_fixture.h"
#include "modal_answers.h"
#include "rules/rules_file_reader.h"
#include "settings/settings_keys.h"

namespace corvane::gui::test {
namespace {

void writeFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

QString cell(QAbstractItemModel* model, int row, int column) { return model->index(row, column).data().toString(); }

using KeptFilesTest = GuiTest;

TEST_F(KeptFilesTest, ATextRulesFileIsShownAndKept) {
    const std::string text = "# counters of my own\n"
                             "counter tcp any any -> any any (counter_id:9; msg:\"web\";)\n"
                             "alert udp any any -> any any ()\n";
    writeFile(home.file("corvane.rules"), text);
    MainWindow& w = window();
    EXPECT_EQ(cell(counterView(w)->model(), 9, 1), "web");
    bool shown = false;
    onModal([&](QWidget* modal) {
        auto* d = qobject_cast<RulesManagerDialog*>(modal);
        if (!d) return false;
        EXPECT_EQ(d->model()->rowCount(), 2);
        EXPECT_EQ(cell(d->model(), 1, 0), "alert udp any any -> any any ()");
        shown = true;
        d->done(0);
        return true;
    });
    findAction(w, "manage_rules")->trigger();
    EXPECT_TRUE(shown);
    w.exitProgram();
    EXPECT_EQ(fileBytes(home.file("corvane.rules")), text);
}

TEST_F(KeptFilesTest, ADamagedRulesFileIsSetAsideAndTheUserToldOnce) {
    const std::string damaged = "alert tcp any any -> any any ()\n" + std::string(400, 'x') + "\n";
    writeFile(home.file("corvane.rules"), damaged);
    ModalAnswers answers;
    MainWindow& w = window();
    ASSERT_TRUE(waitFor([&] { return !answers.boxes.empty(); }));
    EXPECT_EQ(answers.boxes[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(answers.boxes[0].text.contains(QString::fromStdString(home.file("corvane.rules.bad"))))
        << answers.boxes[0].text.toStdString();
    EXPECT_EQ(fileBytes(home.file("corvane.rules.bad")), damaged);
    EXPECT_EQ(state.ruleTexts.entries[0].text, "alert arp any any -> any any ()");  // the defaults
    w.exitProgram();
    EXPECT_EQ(fileBytes(home.file("corvane.rules.bad")), damaged);

    // The next start reads the rules the last one wrote and says nothing.
    AppState nextState;
    SettingsStore nextSettings = loadSettings(ctx.settingsPath);
    GuiFrontEnd nextFrontEnd{nextState};
    CaptureEngine nextEngine{nextState};
    GuiContext next{nextState, nextSettings, ctx.settingsPath, nextEngine, nextFrontEnd};
    auto again = startMainWindow(next, home.path(), std::nullopt);
    ASSERT_NE(again, nullptr);
    // A box would come on the window's first turn of the event loop, and be answered inside it.
    QCoreApplication::processEvents();
    EXPECT_EQ(answers.boxes.size(), 1u);
    again->exitProgram();
}

TEST_F(KeptFilesTest, DialogsWriteTheirFilesWhenTheyEnd) {
    MainWindow& w = window();
    // The rules manager's Save: the rules file holds the unchecked rule before any exit.
    onModal([&](QWidget* modal) {
        auto* d = qobject_cast<RulesManagerDialog*>(modal);
        if (!d) return false;
        d->model()->setData(d->model()->index(1, 0), Qt::Unchecked, Qt::CheckStateRole);
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->text() == "Save") b->click();
        return true;
    });
    findAction(w, "manage_rules")->trigger();
    RuleTextStore onDisk;
    ASSERT_EQ(readRulesFile(onDisk, home.file("corvane.rules")).status, RulesFileStatus::Loaded);
    EXPECT_TRUE(onDisk.entries[0].enabled);
    EXPECT_FALSE(onDisk.entries[1].enabled);

    // The Ports dialog: an added label is in the ports file once the dialog is closed.
    onModal([&](QWidget* modal) {
        auto* d = qobject_cast<PortsDialog*>(modal);
        if (!d) return false;
        findWidget<QLineEdit>(*d, "portEdit")->setText("47001");
        findWidget<QLineEdit>(*d, "labelEdit")->setText("mine");
        findWidget<QPushButton>(*d, "addButton")->click();
        findWidget<QPushButton>(*d, "closeButton")->click();
        return true;
    });
    findAction(w, "ports")->trigger();
    PortTable ports;
    ASSERT_TRUE(loadPortTable(ports, home.file("corvane.ports")));
    EXPECT_STREQ(lookupPortLabel(ports, 47001, kPortUdp), "mine");
}

TEST_F(KeptFilesTest, KeysWrittenByAnotherProgramSurviveTheDialogsAndTheExit) {
    MainWindow& w = window();
    // Another program stores a value while this one runs (as "corvane-cli password server" does).
    const auto otherWrites = [&](const char* value) {
        SettingsStore other = loadSettings(ctx.settingsPath);
        writeText(other, kKeyServerPassword, value);
        ASSERT_TRUE(saveSettings(other, ctx.settingsPath));
    };
    otherWrites("first");
    onModal([&](QWidget* modal) {
        auto* d = qobject_cast<LoggingOptionsDialog*>(modal);
        if (!d) return false;
        findWidget<QLineEdit>(*d, "directoryEdit")->setText(QString::fromStdString(home.path()));
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->text() == "Save") b->click();
        return true;
    });
    findAction(w, "logging")->trigger();
    SettingsStore saved = loadSettings(ctx.settingsPath);
    EXPECT_EQ(readText(saved, kKeyServerPassword), "first");
    EXPECT_EQ(readLoggingOptions(saved, "").directory, home.path());

    otherWrites("second");
    w.exitProgram();
    saved = loadSettings(ctx.settingsPath);
    EXPECT_EQ(readText(saved, kKeyServerPassword), "second");
    EXPECT_EQ(readText(saved, kKeyAdapter), "lo");
    EXPECT_TRUE(hasKey(saved, kSectionCapture, "Corvane 2.0 Rect"));
}

}  // namespace
}  // namespace corvane::gui::test

// The rules manager, the debug trace window and the Logging Options dialog, driven as a user
// drives them: the rule set, the counters list and the trace follow.
#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <filesystem>
#include <thread>

#include "capture/dispatcher.h"
#include "files/log_state.h"
#include "gui/debug_window.h"
#include "gui/logging_options_dialog.h"
#include "gui/models/rule_rows_model.h"
#include "gui/rules_manager.h"
#include "gui_fixture.h"
#include "screenshots.h"
#include "rules/rule_parser.h"
#include "rules/trace.h"
#include "settings/settings_keys.h"

namespace corvane::gui::test {
namespace {

// Runs act on the modal window of type T once it is up (it may open a little later).
template <class T>
void whenModal(std::function<void(T&)> act, int tries = 300) {
    // Call this before the action that opens the dialog: that action blocks, and the timer then
    // fires inside the dialog's own event loop. The callback is copied into the timer, but
    // whatever it captured by reference must still be alive when it runs.
    QTimer::singleShot(10, [act, tries] {
        // Only the active modal window is looked at. While one of another type is on top the cast
        // gives null and the search goes on, so calls for a dialog and for a message box over it
        // can be nested.
        if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget())) return act(*w);
        // One try every 10 ms and 300 repeats give the window about three seconds to appear.
        if (tries > 0) return whenModal<T>(act, tries - 1);
        ADD_FAILURE() << "no modal " << T::staticMetaObject.className();
    });
}

// Answers the next message box with the given button, after checking its texts.
void answerMessage(QString caption, QString text, QMessageBox::StandardButton answer, bool* seen = nullptr) {
    // Captured by value, since the parameters are gone by the time the box opens; the target of
    // seen must live until then.
    whenModal<QMessageBox>([=](QMessageBox& box) {
        EXPECT_EQ(box.windowTitle(), caption);
        EXPECT_EQ(box.text(), text);
        EXPECT_EQ(box.icon(), QMessageBox::Warning);
        if (seen) *seen = true;
        // Clicking closes the box, which lets the blocked call that opened it return.
        box.button(answer)->click();
    });
}

QPushButton* buttonOf(QWidget& w, const char* text) {
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->text() == QLatin1String(text)) return b;
    ADD_FAILURE() << "no button " << text;
    return nullptr;
}

// An index outside the model yields an invalid value and so an empty string, not a crash.
QString cell(QAbstractItemModel* model, int row, int column) { return model->index(row, column).data().toString(); }

void selectOnly(QTableView* list, int row) {
    // In a multiple-selection mode selectRow can leave other rows selected, so the old selection
    // is dropped first.
    list->clearSelection();
    list->selectRow(row);
}

std::vector<std::uint8_t> tcpFrame() {
    std::vector<std::uint8_t> f(60, 0);
    f[12] = 0x08, f[14] = 0x45, f[23] = 6;  // IPv4, TCP
    // The IP header is 20 bytes (0x45 means five words), so TCP starts at 14 + 20 = 34 and byte 46
    // is its data offset: 0x50 is again five words, a header of 20 bytes without options.
    f[46] = 0x50;
    return f;
}

using RulesWindowsTest = GuiTest;

TEST_F(RulesWindowsTest, AddEditMoveDeleteAndSaveReachTheRuleSetAndCounters) {
    MainWindow& w = window();
    ASSERT_TRUE(findAction(w, "manage_rules")->isEnabled());
    bool refused = false;
    // Only queued here; it runs inside the trigger() further down, which returns once the dialog
    // has closed. That is why it may capture locals by reference.
    whenModal<RulesManagerDialog>([&](RulesManagerDialog& d) {
        RuleRowsModel* m = d.model();
        // An ASSERT that fails in here leaves this callback only, not the whole test.
        ASSERT_EQ(m->rowCount(), 8);  // the default rules, row 0 selected
        EXPECT_TRUE(d.list()->selectionModel()->isRowSelected(0, {}));
        EXPECT_EQ(cell(m, 0, 1), "done generating this rule");
        // The filter starts off: editing stays disabled until "Apply Filter".
        EXPECT_FALSE(findWidget<QLineEdit>(d, "newRule")->isEnabled());
        for (QRadioButton* r : d.findChildren<QRadioButton*>())
            if (r->text() == "Apply Filter") r->click();
        ASSERT_TRUE(findWidget<QLineEdit>(d, "newRule")->isEnabled());

        // Seven fields: refused with its message, the text stays; the verdict says so while typing.
        findWidget<QLineEdit>(d, "newRule")->setText("alert tcp any any -> any any");
        // Setting the text is enough to update the verdict; no button has been pressed yet.
        EXPECT_EQ(findWidget<QLabel>(d, "newRuleVerdict")->text(), "Incorrect number of parameters, please correct rule.");
        // Queued before the click, because Add does not return until the message box is answered.
        answerMessage("Corvane 2.0", "Incorrect number of parameters, please correct rule.", QMessageBox::Ok, &refused);
        buttonOf(d, "Add")->click();
        EXPECT_EQ(m->rowCount(), 8);
        EXPECT_EQ(findWidget<QLineEdit>(d, "newRule")->text(), "alert tcp any any -> any any");

        // The bracketed options are the eighth field, which the text refused above lacked.
        findWidget<QLineEdit>(d, "newRule")->setText("counter tcp any any -> any 80 (counter_id:9; msg:\"web\";)");
        EXPECT_EQ(findWidget<QLabel>(d, "newRuleVerdict")->text(), "done generating this rule");
        buttonOf(d, "Add")->click();
        ASSERT_EQ(m->rowCount(), 9);
        EXPECT_TRUE(findWidget<QLineEdit>(d, "newRule")->text().isEmpty());
        // Eight rows were numbered 0 to 7, so the added one is row 8.
        EXPECT_TRUE(d.list()->selectionModel()->isRowSelected(8, {}));

        // Move UP: the texts swap, the check boxes stay, the selection follows the text.
        m->setData(m->index(7, 0), Qt::Unchecked, Qt::CheckStateRole);
        buttonOf(d, "Move UP")->click();
        EXPECT_EQ(cell(m, 7, 0), "counter tcp any any -> any 80 (counter_id:9; msg:\"web\";)");
        // Row 7 was unchecked and row 8 checked before the move, and both still are: a check box
        // belongs to its row and does not travel with the text.
        EXPECT_EQ(m->index(7, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
        EXPECT_EQ(m->index(8, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
        EXPECT_TRUE(d.list()->selectionModel()->isRowSelected(7, {}));
        EXPECT_FALSE(d.list()->selectionModel()->isRowSelected(8, {}));
        buttonOf(d, "Move DOWN")->click();  // and back: the new rule checked in the last row
        EXPECT_EQ(cell(m, 8, 0), "counter tcp any any -> any 80 (counter_id:9; msg:\"web\";)");

        // An in-place edit is checked as it is typed, before it ends.
        const QModelIndex first = m->index(0, 0);
        d.list()->setCurrentIndex(first);
        d.list()->edit(first);
        // The in-place editor is a child of the list, unlike the box for a new rule; the same
        // search later tells when the edit has ended.
        auto* editor = d.list()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->clear();
        // $NOPE is declared nowhere, so the verdict column turns to an error while the rule column
        // still holds the old text.
        QTest::keyClicks(editor, "alert arp $NOPE any -> any any ()");
        EXPECT_EQ(cell(m, 0, 1), "<< ERROR >>");
        EXPECT_EQ(cell(m, 0, 0), "alert arp any any -> any any ()");  // not taken yet
        editor->setText("alert arp any any -> any any (msg:\"arp seen\";)");
        QTest::keyClick(editor, Qt::Key_Return);  // the edit ends on the next turn of the event loop
        ASSERT_TRUE(waitFor([&] { return d.list()->findChild<QLineEdit*>() == nullptr; }));
        EXPECT_EQ(cell(m, 0, 0), "alert arp any any -> any any (msg:\"arp seen\";)");
        EXPECT_EQ(cell(m, 0, 1), "done generating this rule");

        // Uncheck the udp alert, delete the tcp counter, save.
        m->setData(m->index(1, 0), Qt::Unchecked, Qt::CheckStateRole);
        // Row 6 is the tcp counter. Removing it shifts the later rows up, so the new rule goes
        // from row 8 to row 7, where it is looked for after saving.
        selectOnly(d.list(), 6);
        buttonOf(d, "Delete")->click();
        ASSERT_EQ(m->rowCount(), 8);
        buttonOf(d, "Save")->click();
    });
    findAction(w, "manage_rules")->trigger();
    // Set only from inside the message box, so this proves that the refusal was really shown.
    EXPECT_TRUE(refused);

    EXPECT_EQ(state.capture.filterEnabled.load(), 1);
    EXPECT_EQ(state.ruleTexts.entries[0].text, "alert arp any any -> any any (msg:\"arp seen\";)");
    // An unchecked rule keeps its place in the texts and is merely disabled; the rule set below
    // must not contain it.
    EXPECT_FALSE(state.ruleTexts.entries[1].enabled);
    EXPECT_EQ(state.ruleTexts.entries[7].text, "counter tcp any any -> any 80 (counter_id:9; msg:\"web\";)");
    {
        // The view is confined to this block and is released before the wait that follows.
        const RuleSetView set(state.ruleSet);
        EXPECT_TRUE(set->list(RuleAction::Alert, RuleProtocol::Udp).empty());
        ASSERT_EQ(set->list(RuleAction::Alert, RuleProtocol::Arp).size(), 1u);
        EXPECT_EQ(set->list(RuleAction::Alert, RuleProtocol::Arp).front().msg, "arp seen");
        // Exactly one: the default tcp counter is gone and the added one took its place.
        ASSERT_EQ(set->list(RuleAction::Counter, RuleProtocol::Tcp).size(), 1u);
    }
    // The counters list shows the new counter and no longer the deleted one.
    ASSERT_TRUE(waitFor([&] { return cell(counterView(w)->model(), 9, 1) == "web"; }));
    // The row is the counter's id: counter_id:9 is read at row 9, and the id of the deleted
    // counter falls back to a dash.
    EXPECT_EQ(cell(counterView(w)->model(), 3, 1), "-");
}

TEST_F(RulesWindowsTest, DefaultRulesReachTheStoreAtOnceButCancelKeepsTheRulesInForce) {
    MainWindow& w = window();
    clearRuleTexts(state.ruleTexts);
    setRuleText(state.ruleTexts, 0, "alert udp any any -> any 53 (msg:\"dns\";)", true);
    // The texts and the rules in force are separate; this call carries the one into the other. A
    // single dns rule makes it easy to tell the old set from the eight defaults.
    rebuildRules(state);
    whenModal<RulesManagerDialog>([&](RulesManagerDialog& d) {
        EXPECT_EQ(d.model()->rowCount(), 1);
        // "No" first changes nothing.
        answerMessage("Corvane", "This action will erase existing rules.  Proceed with setting up default rules?",
                      QMessageBox::No);
        // Returns only when the question is answered, so the row count can be checked on the next
        // line.
        d.installDefaults();
        EXPECT_EQ(d.model()->rowCount(), 1);
        answerMessage("Corvane", "This action will erase existing rules.  Proceed with setting up default rules?",
                      QMessageBox::Yes);
        d.installDefaults();
        EXPECT_EQ(d.model()->rowCount(), 8);
        EXPECT_TRUE(d.list()->selectionModel()->isRowSelected(0, {}));
        buttonOf(d, "Cancel")->click();
    });
    findAction(w, "manage_rules")->trigger();
    // The defaults were written to the texts when "Yes" was given, and Cancel did not take them
    // back.
    EXPECT_EQ(state.ruleTexts.entries[7].text, "counter icmp any any -> any any (counter_id:4; msg:\"icmp traffic\";)");
    const RuleSetView set(state.ruleSet);
    // The set was not rebuilt, so it still holds the one dns rule.
    EXPECT_EQ(set->size(), 1u);
    EXPECT_EQ(set->list(RuleAction::Alert, RuleProtocol::Udp).front().msg, "dns");
}

TEST_F(RulesWindowsTest, SaveItselfPutsTheRowsIntoEffectAndAcceptsCancelRejects) {
    MainWindow& w = window();
    ASSERT_FALSE(ctx.rulesPath.empty());
    // Removed so that the check for the file further down proves that save() wrote it.
    std::filesystem::remove(ctx.rulesPath);
    {
        // Shown without exec(), so nothing blocks and the dialog can be driven directly, without a
        // queued callback.
        RulesManagerDialog d(&w, ctx);
        d.show();
        for (QRadioButton* r : d.findChildren<QRadioButton*>())
            if (r->text() == "Apply Filter") r->click();
        d.model()->setData(d.model()->index(1, 0), Qt::Unchecked, Qt::CheckStateRole);
        d.save();  // not run from exec(): the saving is the dialog's own
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_FALSE(d.isVisible());
    }
    EXPECT_EQ(state.capture.filterEnabled.load(), 1);
    EXPECT_FALSE(state.ruleTexts.entries[1].enabled);
    {
        const RuleSetView set(state.ruleSet);
        EXPECT_TRUE(set->list(RuleAction::Alert, RuleProtocol::Udp).empty());
    }
    EXPECT_TRUE(std::filesystem::exists(ctx.rulesPath));

    // Cancel ends the manager rejected and changes nothing.
    whenModal<RulesManagerDialog>([](RulesManagerDialog& d) {
        for (QRadioButton* r : d.findChildren<QRadioButton*>())
            if (r->text() == "Capture All Packets") r->click();
        buttonOf(d, "Cancel")->click();
    });
    {
        RulesManagerDialog d(&w, ctx);
        // exec() runs the event loop in which the callback queued above clicks Cancel.
        EXPECT_EQ(d.exec(), QDialog::Rejected);
    }
    // "Capture All Packets" was chosen before Cancel, so a flag still at 1 shows that the choice
    // was dropped.
    EXPECT_EQ(state.capture.filterEnabled.load(), 1);
}

TEST_F(RulesWindowsTest, DebugWindowShowsTheParserAndMatchingTraceWhileOpen) {
    MainWindow& w = window();
    EXPECT_FALSE(traceOpen());
    findAction(w, "debug")->trigger();
    DebugWindow* debug = DebugWindow::current();
    ASSERT_NE(debug, nullptr);
    findAction(w, "debug")->trigger();  // at most one
    EXPECT_EQ(DebugWindow::current(), debug);
    // Counts the children as well, since current() alone could not reveal a second window.
    EXPECT_EQ(w.findChildren<DebugWindow*>().size(), 1);
    EXPECT_TRUE(traceOpen());
    EXPECT_EQ(debug->windowTitle(), "Dialog");
    EXPECT_TRUE(debug->text().isEmpty());  // nothing of the parse at start-up

    // Saving parses the rules again, and with the debug window open that parse is traced.
    whenModal<RulesManagerDialog>([](RulesManagerDialog& d) {
        for (QRadioButton* r : d.findChildren<QRadioButton*>())
            if (r->text() == "Apply Filter") r->click();
        buttonOf(d, "Save")->click();
    });
    findAction(w, "manage_rules")->trigger();
    // Matching on another thread while the GUI thread is not serving events: it never waits.
    std::thread matcher([this] { dispatchFrame(state, PacketTime{}, tcpFrame(), true); });
    // The GUI thread stands still here, so tracing that waited for it would hang this join. After
    // the join the whole matching trace has been handed over.
    matcher.join();
    // Brings the pending trace into the window now instead of at some later turn of the event
    // loop.
    debug->drainNow();
    const QString text = debug->text();
    EXPECT_TRUE(text.startsWith("alert arp any any -> any any () \ncur ptr:\t "));
    EXPECT_TRUE(text.contains("src ip:\t\t  0.0.0.0\nsrc mask:\t 0.0.0.0\n"));
    for (const char* label : {"arp traffic", "udp traffic", "tcp traffic", "icmp traffic"})
        EXPECT_TRUE(text.contains(QStringLiteral("msg:\t\t %1\n").arg(label))) << label;
    // Once for each of the eight default rules, so each was parsed exactly once.
    EXPECT_EQ(text.count("done generating this rule\n"), 8);
    // The matching lines come after the last parser line: the trace keeps its order even across
    // threads.
    EXPECT_TRUE(text.endsWith("done generating this rule\nchecking alert node\nip header matches\n"));
    EXPECT_TRUE(saveScreenshot(*debug, QStringLiteral("debug-window.png")));

    buttonOf(*debug, "Close")->click();
    // The window goes away some time after the click, so its disappearance is waited for.
    ASSERT_TRUE(waitFor([] { return DebugWindow::current() == nullptr; }));
    EXPECT_FALSE(traceOpen());
    findAction(w, "debug")->trigger();
    ASSERT_NE(DebugWindow::current(), nullptr);
    DebugWindow::current()->drainNow();
    EXPECT_TRUE(DebugWindow::current()->text().isEmpty());  // a fresh text each time it opens
    DebugWindow::current()->close();
    ASSERT_TRUE(waitFor([] { return DebugWindow::current() == nullptr; }));
}

TEST_F(RulesWindowsTest, DebugWindowKeepsItsTextBounded) {
    MainWindow& w = window();
    DebugWindow* debug = DebugWindow::showWindow(&w);
    // 21 bytes with its line ending; the second loop below divides by this size to reach about
    // twice the batch limit.
    const std::string line = "checking alert node\r\n";
    // Twice the line limit is queued before a single drain, so trimming has to happen within one
    // batch.
    for (int i = 0; i < 2 * DebugWindow::kMaxLines; ++i) trace(line);
    debug->drainNow();
    EXPECT_LE(findWidget<QPlainTextEdit>(*debug, "textView")->document()->blockCount(), DebugWindow::kMostLines + 1);  // + the empty last line
    // A batch too big to show whole keeps its latest lines after a note of what was left out.
    for (std::size_t i = 0; i < 2 * DebugWindow::kMaxBatchBytes / line.size(); ++i) trace(line);
    trace("last\r\n");
    debug->drainNow();
    // The carriage returns are gone from the shown text, and the newest line is kept at the end.
    EXPECT_TRUE(debug->text().endsWith("checking alert node\nlast\n"));
    EXPECT_TRUE(debug->text().contains("bytes of trace not shown ...]\n"));
    debug->close();
    ASSERT_TRUE(waitFor([] { return DebugWindow::current() == nullptr; }));
}

TEST_F(RulesWindowsTest, LoggingOptionsStoredOnlyWithAValidDirectory) {
    MainWindow& w = window();
    // Only a name inside the test's home directory; the directory is not created, which makes it
    // invalid.
    const std::string missing = home.file("no-such-dir");
    bool warned = false;
    whenModal<LoggingOptionsDialog>([&](LoggingOptionsDialog& d) {
        EXPECT_EQ(findWidget<QComboBox>(d, "formatList")->count(), 4);
        EXPECT_EQ(findWidget<QComboBox>(d, "formatList")->itemText(3), "JSON Lines");
        EXPECT_EQ(findWidget<QComboBox>(d, "formatList")->itemText(1), "Hex Dump");
        EXPECT_EQ(findWidget<QSpinBox>(d, "sizeBox")->minimum(), 1);
        EXPECT_EQ(findWidget<QSpinBox>(d, "sizeBox")->maximum(), 2048);
        findWidget<QLineEdit>(d, "directoryEdit")->setText(QString::fromStdString(missing));
        findWidget<QSpinBox>(d, "sizeBox")->setValue(16);
        findWidget<QComboBox>(d, "formatList")->setCurrentIndex(2);
        answerMessage("Packet Capture", "Final directory does not appear to be valid. Please re-enter directory name.",
                      QMessageBox::Ok, &warned);
        // The click returns after the warning was answered, so warned can be read at once.
        buttonOf(d, "Save")->click();
        EXPECT_TRUE(warned);
        EXPECT_TRUE(d.isVisible());  // stays open
        // In force for this run, not stored.
        EXPECT_EQ(loggingOptions(state.log).directory, missing);
        // Entry 2 of the format list, chosen above, stands for Xml.
        EXPECT_EQ(loggingOptions(state.log).format, LogFormat::Xml);
        EXPECT_FALSE(readBlock(settings, kKeyLoggingOptions).has_value());
        EXPECT_TRUE(saveScreenshot(d, QStringLiteral("logging-options.png")));

        // An existing directory this time. Size and format are not entered again: the dialog
        // stayed open and still holds 16 and Xml.
        findWidget<QLineEdit>(d, "directoryEdit")->setText(QString::fromStdString(home.path()));
        buttonOf(d, "Save")->click();
    });
    findAction(w, "logging")->trigger();
    // Read from the settings and not from state.log, which had taken the values even when the
    // directory was refused.
    const LoggingOptions stored = readLoggingOptions(settings, "unused");
    EXPECT_EQ(stored.directory, home.path());
    EXPECT_EQ(stored.maxFileSizeMb, 16u);
    EXPECT_EQ(stored.format, LogFormat::Xml);
    // Cancel takes nothing.
    whenModal<LoggingOptionsDialog>([](LoggingOptionsDialog& d) {
        // 99 lies within the box's range of 1 to 2048, so only Cancel keeps it from being taken.
        findWidget<QSpinBox>(d, "sizeBox")->setValue(99);
        buttonOf(d, "Cancel")->click();
    });
    findAction(w, "logging")->trigger();
    EXPECT_EQ(loggingOptions(state.log).maxFileSizeMb, 16u);
}

TEST_F(RulesWindowsTest, RulesManagerScreenshot) {
    window();
    installDefaultRules(state.ruleTexts);
    // The defaults fill places 0 to 7, so these two become rows 8 and 9 and make ten.
    setRuleText(state.ruleTexts, 8, "alert tcp $HOME any -> any 80 (msg:\"web\";)", true);
    setRuleText(state.ruleTexts, 9, "log udp any any -> any 53 ()", false);
    // Set before the dialog is built, which is expected to open with the filter on and the new
    // rule's box enabled, with no click.
    state.capture.filterEnabled = 1;
    RulesManagerDialog d(nullptr, ctx);
    d.show();
    // Typed but not added, so the declaration does not count for the rows and $HOME in row 8
    // remains unknown.
    findWidget<QLineEdit>(d, "newRule")->setText("var HOME 10.0.0.0/8;");
    // Lets the pending layout and painting finish before positions are measured and the picture is
    // taken.
    QApplication::processEvents();
    // What the picture must show: the ten rows with their check boxes and parser verdicts, the
    // filter on, and the new rule being typed with its verdict.
    RuleRowsModel* m = d.model();
    ASSERT_EQ(m->rowCount(), 10);
    EXPECT_EQ(cell(m, 8, 0), "alert tcp $HOME any -> any 80 (msg:\"web\";)");
    EXPECT_EQ(m->index(8, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(cell(m, 9, 0), "log udp any any -> any 53 ()");
    EXPECT_EQ(m->index(9, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(cell(m, 0, 1), "done generating this rule");
    // A row scrolled out of view has a rectangle outside the viewport; a partly visible row is
    // enough to pass.
    for (int row = 0; row < 10; ++row)
        EXPECT_TRUE(d.list()->viewport()->rect().intersects(d.list()->visualRect(m->index(row, 0)))) << "row " << row;
    EXPECT_TRUE(d.applyFilter());
    EXPECT_TRUE(findWidget<QLineEdit>(d, "newRule")->isEnabled());
    EXPECT_EQ(findWidget<QLabel>(d, "newRuleVerdict")->text(), "variable");
    EXPECT_EQ(cell(m, 8, 1), "<< ERROR >>");  // $HOME is not declared in the rows above it
    EXPECT_EQ(cell(m, 9, 1), "");             // an unchecked row is not parsed
    EXPECT_TRUE(saveScreenshot(d, QStringLiteral("rules-manager.png")));
}

}  // namespace
}  // namespace corvane::gui::test

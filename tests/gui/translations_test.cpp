// The program's translations: which files are loaded for a locale, and the pseudo-locale check
// that every text a window shows passes through the translator and is held by the .ts.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>

#include <QApplication>
#include <QPointer>
#include <QSystemTrayIcon>

#include "gui/about_dialog.h"
#include "gui/core_texts.h"
#include "gui/debug_window.h"
#include "gui/decoder_window.h"
#include "gui/help_window.h"
#include "gui/host_lookup_window.h"
#include "gui/packet_generator_window.h"
#include "gui/ports_dialog.h"
#include "gui/print_preview_window.h"
#include "gui/print_status_window.h"
#include "gui/progress_window.h"
#include "gui/remote_capture_window.h"
#include "gui/resources.h"
#include "gui/rules_manager.h"
#include "gui/server_window.h"
#include "gui/traceroute_window.h"
#include "gui/whois_window.h"
#include "net/remote_transport.h"
#include "sample_frames.h"
#include "screenshots.h"
#include "gui/adapter_dialog.h"
#include "gui/end_of_capture_dialog.h"
#include "gui/logging_options_dialog.h"
#include "gui/ping_window.h"
#include "gui/translations.h"
#include "gui_fixture.h"
#include "pseudo_locale.h"
#include "settings/settings_store.h"
#include "tools/tool_services.h"

namespace corvane::gui {
namespace {

std::string joined(const QStringList& texts) { return texts.join(QLatin1Char('\n')).toStdString(); }

// The source texts are English: an English locale leaves every text as it is, whether or not the
// (empty) English file is loaded.
TEST(Translations, EnglishKeepsTheSourceTexts) {
    InstalledTranslations t = installTranslations(QLocale(QLocale::English, QLocale::UnitedStates),
                                                  {QStringLiteral(CORVANE_QM_DIR)});
    EXPECT_EQ(QCoreApplication::translate("corvane::gui::PingWindow", "Number of times:").toStdString(),
              "Number of times:");
    removeTranslations(t);
    EXPECT_EQ(t.program, nullptr);
    EXPECT_EQ(t.qt, nullptr);
}

// The walker sees a text that does not pass through the translator, and one that does not wear
// the brackets because the .ts lacks it.
TEST(Translations, ThePseudoLocaleCheckFindsUntranslatedTexts) {
    test::PseudoLocale pseudo;
    ASSERT_TRUE(pseudo.loaded());
    QWidget top;
    top.setWindowTitle(QCoreApplication::translate("corvane::gui::PingWindow", "Number of times:"));
    auto* plain = new QLabel(QStringLiteral("Plain words"), &top);
    auto* missing = new QPushButton(QCoreApplication::translate("corvane::gui::PingWindow", "Not in the file"), &top);
    auto* figures = new QLabel(QStringLiteral("10.0.0.1 - 42"), &top);
    (void)plain, (void)missing, (void)figures;
    top.show();
    EXPECT_EQ(joined(test::unwrappedTexts(&top)), "label: Plain words\nbutton: Not in the file");
}

// The first folder that holds a translation for the language wins, and Qt's own texts come in
// the same language from Qt's translations.
TEST(Translations, TheFirstFolderWithTheLanguageGivesTheProgramsTexts) {
    QTemporaryDir installed;
    ASSERT_TRUE(installed.isValid());
    ASSERT_TRUE(QFile::copy(QStringLiteral(CORVANE_PSEUDO_QM), installed.filePath(QStringLiteral("corvane_de.qm"))));
    QTemporaryDir empty;
    InstalledTranslations t = installTranslations(QLocale(QLocale::German, QLocale::Austria),
                                                  {empty.path(), installed.path(), QStringLiteral(CORVANE_QM_DIR)});
    ASSERT_NE(t.program, nullptr);
    EXPECT_EQ(QFileInfo(t.programFile).fileName().toStdString(), "corvane_de.qm");
    EXPECT_EQ(QFileInfo(t.programFile).absolutePath(), QFileInfo(installed.path()).absoluteFilePath());
    EXPECT_EQ(QCoreApplication::translate("corvane::gui::PingWindow", "Number of times:").toStdString(),
              "[[Number of times:]]");
    ASSERT_NE(t.qt, nullptr) << "Qt's German translation (qt6-translations-l10n) is not installed";
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), "Abbrechen");
    removeTranslations(t);
    EXPECT_EQ(QCoreApplication::translate("corvane::gui::PingWindow", "Number of times:").toStdString(),
              "Number of times:");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), "Cancel");
}

// A language the program has no translation for keeps the source texts.
TEST(Translations, ALanguageWithoutATranslationKeepsTheSourceTexts) {
    InstalledTranslations t = installTranslations(QLocale(QLocale::Finnish, QLocale::Finland),
                                                  {QStringLiteral(CORVANE_QM_DIR)});
    EXPECT_EQ(t.program, nullptr);
    EXPECT_TRUE(t.programFile.isEmpty());
    removeTranslations(t);
}

class PseudoLocaleTest : public test::GuiTest {
protected:
    test::PseudoLocale pseudo;
};

TEST_F(PseudoLocaleTest, PingWindow) {
    ASSERT_TRUE(pseudo.loaded());
    auto* w = new PingWindow(settings, ToolServices{});
    w->show();
    EXPECT_EQ(joined(test::unwrappedTexts(w)), "");
    w->close();
}

TEST_F(PseudoLocaleTest, AboutDialog) {
    ASSERT_TRUE(pseudo.loaded());
    AboutDialog dialog(nullptr);
    dialog.show();
    EXPECT_EQ(joined(test::unwrappedTexts(&dialog)), "");
}

TEST_F(PseudoLocaleTest, AdapterDialog) {
    ASSERT_TRUE(pseudo.loaded());
    AdapterSource none;
    AdapterDialog dialog(nullptr, ctx, {}, none);
    dialog.show();
    EXPECT_EQ(joined(test::unwrappedTexts(&dialog)), "");
}

TEST_F(PseudoLocaleTest, EndOfCaptureDialogKeepsItsButtonNames) {
    ASSERT_TRUE(pseudo.loaded());
    EndOfCaptureDialog dialog(nullptr);
    dialog.show();
    EXPECT_EQ(joined(test::unwrappedTexts(&dialog)), "");
    QPushButton* view = dialog.findChild<QPushButton*>(QStringLiteral("View"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->text().toStdString(), "[[View]]");
}

TEST_F(PseudoLocaleTest, LoggingOptionsDialog) {
    ASSERT_TRUE(pseudo.loaded());
    LoggingOptionsDialog dialog(nullptr, ctx);
    dialog.show();
    EXPECT_EQ(joined(test::unwrappedTexts(&dialog)), "");
}

TEST_F(PseudoLocaleTest, DebugWindow) {
    ASSERT_TRUE(pseudo.loaded());
    QPointer<DebugWindow> w = DebugWindow::showWindow(nullptr);
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(joined(test::unwrappedTexts(w)), "");
    delete w.data();
}

// The protocol choices are the core's words "udp" and "tcp", listed like its other texts.
TEST_F(PseudoLocaleTest, PortsDialog) {
    ASSERT_TRUE(pseudo.loaded());
    PortsDialog dialog(ctx);
    dialog.show();
    EXPECT_EQ(joined(test::unwrappedTexts(&dialog)), "");
}

TEST_F(PseudoLocaleTest, RulesManager) {
    ASSERT_TRUE(pseudo.loaded());
    RulesManagerDialog dialog(nullptr, ctx);
    dialog.show();
    EXPECT_EQ(joined(test::unwrappedTexts(&dialog)), "");
}

TEST_F(PseudoLocaleTest, PrintPreviewAndPrintStatus) {
    ASSERT_TRUE(pseudo.loaded());
    PrintPreviewWindow preview(nullptr, settings, "<html><body>1</body></html>");
    preview.show();
    EXPECT_EQ(joined(test::unwrappedTexts(&preview)), "");
    // (A printer's name is the user's; this one has no letters for the check to see.)
    PrintStatusWindow status(nullptr, std::make_shared<std::atomic<int>>(0), QStringLiteral("1"));
    status.show();
    EXPECT_EQ(joined(test::unwrappedTexts(&status)), "");
}

TEST_F(PseudoLocaleTest, ProgressWindow) {
    ASSERT_TRUE(pseudo.loaded());
    auto sink = ProgressWindow::open(nullptr, std::make_shared<ProgressJob>());
    QPointer<ProgressWindow> w;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<ProgressWindow*>(top)) w = p;
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(joined(test::unwrappedTexts(w)), "");
    sink->end();
    ASSERT_TRUE(waitFor([&] { return w.isNull(); }, 2000));
}

TEST_F(PseudoLocaleTest, HelpWindow) {
    ASSERT_TRUE(pseudo.loaded());
    QPointer<HelpWindow> w = HelpWindow::showPage(nullptr, QStringLiteral(CORVANE_SOURCE_DIR "/docs/help.html"));
    ASSERT_FALSE(w.isNull());
    EXPECT_EQ(joined(test::unwrappedTexts(w)), "");
    delete w.data();
}

TEST_F(PseudoLocaleTest, PacketGeneratorWindow) {
    ASSERT_TRUE(pseudo.loaded());
    initResources();
    PacketGeneratorWindow w(ctx);
    w.show();
    EXPECT_EQ(joined(test::unwrappedTexts(&w)), "");
}

TEST_F(PseudoLocaleTest, DecoderWindow) {
    ASSERT_TRUE(pseudo.loaded());
    initResources();
    window();
    DecoderPacket packet;
    packet.bytes = std::vector<std::uint8_t>(60, 0);
    DecoderWindow w(ctx, std::move(packet));
    w.show();
    EXPECT_EQ(joined(test::unwrappedTexts(&w)), "");
}

TEST_F(PseudoLocaleTest, TracerouteWhoisAndHostLookupWindows) {
    ASSERT_TRUE(pseudo.loaded());
    auto* trace = new TracerouteWindow(settings, ToolServices{});
    trace->show();
    EXPECT_EQ(joined(test::unwrappedTexts(trace)), "");
    trace->close();
    auto* whois = new WhoisWindow(settings);
    whois->show();
    EXPECT_EQ(joined(test::unwrappedTexts(whois)), "");
    whois->close();
    auto* lookup = new HostLookupWindow(settings, [](const std::string&) { return HostLookupResult{}; });
    lookup->show();
    EXPECT_EQ(joined(test::unwrappedTexts(lookup)), "");
    lookup->close();
}

class IdleSource : public net::RemoteCaptureSource {
public:
    bool start() override { return false; }
    bool running() const override { return false; }
};

TEST_F(PseudoLocaleTest, RemoteCaptureAndServerWindows) {
    ASSERT_TRUE(pseudo.loaded());
    auto* client = new RemoteCaptureWindow(state, settings, nullptr, 0);
    client->show();
    EXPECT_EQ(joined(test::unwrappedTexts(client)), "");
    client->close();
    QWidget main;
    IdleSource source;
    auto* server = new ServerWindow(state, settings, &main, source, 0);
    server->show();
    EXPECT_EQ(joined(test::unwrappedTexts(server)), "");
    auto* tray = server->findChild<QSystemTrayIcon*>(QStringLiteral("trayIcon"));
    ASSERT_NE(tray, nullptr);
    EXPECT_EQ(tray->toolTip().toStdString(), "[[Corvane (Server Mode)]]");
    server->close();
}

TEST_F(PseudoLocaleTest, MainWindow) {
    ASSERT_TRUE(pseudo.loaded());
    initResources();
    MainWindow& w = window();
    w.show();
    // Menus, toolbar, tabs, headings, figures and status bar; the caption is the program's name and
    // version, the same in every language.
    EXPECT_EQ(joined(test::unwrappedTexts(&w)), "title: Corvane 2.0\naccessible name: Corvane 2.0");
    // For a person to look over: what the walk cannot see (texts painted by hand) shows here.
    EXPECT_TRUE(test::saveScreenshot(w, QStringLiteral("corvane-pseudo-locale-main-window.png")));
    // Every tab's list, with its headings.
    for (int tab = 1; tab < 3; ++tab) {
        w.setCurrentTab(tab);
        EXPECT_EQ(joined(test::unwrappedTexts(&w)), "title: Corvane 2.0\naccessible name: Corvane 2.0") << tab;
    }
}

// The core's fixed status texts and messages are translated where they reach the windows; one it
// composed (a figure or a name in it) shows as it is.
TEST_F(PseudoLocaleTest, CoreTextsThroughTheFrontEnd) {
    ASSERT_TRUE(pseudo.loaded());
    initResources();
    MainWindow& w = window();
    w.show();
    frontEnd.status(0, "Stopped");
    EXPECT_EQ(w.statusText(0).toStdString(), "[[Stopped]]");
    frontEnd.status(1, "Operation complete!");
    EXPECT_EQ(w.statusText(1).toStdString(), "[[Operation complete!]]");
    frontEnd.status(1, "Pinging far.test ...");
    EXPECT_EQ(w.statusText(1).toStdString(), "Pinging far.test ...");
    EXPECT_EQ(coreText("Protocols").toStdString(), "[[Protocols]]");
    EXPECT_EQ(coreTextUtf8("Error saving packet!").toStdString(), "[[Error saving packet!]]");
    // A Latin-1 text beyond ASCII is never looked up, and keeps its characters.
    EXPECT_EQ(coreText("Gr\xfc\xdf" "e").toStdString(), "Gr\u00fc\u00df" "e");
}

}  // namespace
}  // namespace corvane::gui

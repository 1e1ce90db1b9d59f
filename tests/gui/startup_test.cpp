#include <QLocalServer>

#include "files/session_export.h"
#include "gui/models/packet_list_model.h"
#include "gui/single_instance.h"
#include "gui_fixture.h"

namespace corvane::gui::test {
namespace {

using StartupTest = GuiTest;

AdapterSource oneAdapter() {
    AdapterSource source;
    source.list = [](std::string&) { return std::vector<AdapterInfo>{{"lo", "Loopback"}}; };
    source.properties = [](std::string_view) { return AdapterProperties{}; };
    return source;
}

TEST_F(StartupTest, WithoutAnAdapterTheDialogComesFirstAndCancelEndsTheProgram) {
    clickInModal(QStringLiteral("Cancel"));
    EXPECT_EQ(startMainWindow(ctx, home.path(), std::nullopt, oneAdapter()), nullptr);
    EXPECT_TRUE(ctx.adapter.empty());
}

TEST_F(StartupTest, WithoutAnAdapterSelectNamesTheWindowAfterIt) {
    clickInModal(QStringLiteral("Select"));
    auto w = startMainWindow(ctx, home.path(), std::nullopt, oneAdapter());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(ctx.adapter, "lo");
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Loopback"));
    w->exitProgram();
    // The rectangle goes under the caption at exit; the adapter is kept.
    const SettingsStore saved = loadSettings(ctx.settingsPath);
    EXPECT_TRUE(hasKey(saved, kSectionCapture, "Loopback Rect"));
    EXPECT_EQ(readText(saved, kKeyAdapter), "lo");
    EXPECT_EQ(readText(saved, kKeyAdapterDesc), "Loopback");
}

TEST_F(StartupTest, WithAnAdapterNoDialogAndTheDataFilesAreTheConfigDirectorys) {
    writeText(settings, kKeyAdapter, "eth9");
    writeText(settings, kKeyAdapterDesc, "Ninth");
    MainWindow& w = window();
    EXPECT_EQ(ctx.adapter, "eth9");
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Corvane 2.0"));
    EXPECT_EQ(ctx.portsPath, home.file("corvane.ports"));
    EXPECT_EQ(ctx.rulesPath, home.file("corvane.rules"));
    EXPECT_EQ(state.capture.stopFlag, 1);
    w.exitProgram();
    EXPECT_TRUE(std::filesystem::exists(ctx.portsPath));
    EXPECT_TRUE(std::filesystem::exists(ctx.rulesPath));
    EXPECT_TRUE(std::filesystem::exists(ctx.settingsPath));
}

// The program as started wires every command of the menus, toolbar and pop-up: none looks
// enabled and does nothing, and none is left disabled.
TEST_F(StartupTest, EveryCommandIsWiredAtStart) {
    MainWindow& w = window();
    int commands = 0;
    for (QAction* a : w.findChildren<QAction*>()) {
        if (!a->objectName().startsWith(QStringLiteral("command"))) continue;
        ++commands;
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString() << " " << a->text().toStdString();
    }
    EXPECT_GE(commands, 37);  // the table of commands, found by their object names
}

TEST_F(StartupTest, AFileNamedOnTheCommandLineIsImported) {
    const std::string file = home.file("start.crv");
    {
        AppState source;
        std::vector<std::uint8_t> frame(60, 0);
        frame[12] = 0x08;
        for (int i = 0; i < 250; ++i) source.packets.append({}, frame, {"", "", "", "60", "", "", ""});
        ASSERT_TRUE(exportSession(source, file));
    }
    writeText(settings, kKeyAdapter, "lo");
    owned = startMainWindow(ctx, home.path(), file);
    ASSERT_NE(owned, nullptr);
    EXPECT_TRUE(waitFor([&] { return owned->packetModel()->rowCount() == 250; }));
    EXPECT_EQ(owned->packetCellText(249, 3), QStringLiteral("60"));
}

TEST_F(StartupTest, ASecondStartHandsOverToTheFirst) {
    const QString path = QString::fromStdString(home.file("corvane.socket"));
    SingleInstance first(path);
    EXPECT_FALSE(first.handOverToRunningCopy());
    ASSERT_TRUE(first.listening());
    int activations = 0;
    first.onActivate = [&] { ++activations; };

    // The second copy runs on its own thread here, as it would in its own process.
    std::atomic<int> handedOver{-1};
    std::thread second([&] {
        SingleInstance copy(path);
        handedOver = copy.handOverToRunningCopy() ? 1 : 0;
    });
    EXPECT_TRUE(waitFor([&] { return activations == 1; }));
    second.join();
    EXPECT_EQ(handedOver.load(), 1);
}

TEST_F(StartupTest, AStaleSocketFromACrashedCopyIsTakenOver) {
    const QString path = QString::fromStdString(home.file("corvane.socket"));
    {
        QFile stale(path);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    SingleInstance copy(path);
    EXPECT_FALSE(copy.handOverToRunningCopy());
    EXPECT_TRUE(copy.listening());
}

}  // namespace
}  // namespace corvane::gui::test

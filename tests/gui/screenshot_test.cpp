// Saves pictures of the main window under /tmp for a person to look at (not compared).
#include <QDir>
#include <QPixmap>

#include "gui_fixture.h"

namespace corvane::gui::test {
namespace {

using ScreenshotTest = GuiTest;

TEST_F(ScreenshotTest, MainWindowAtRest) {
    MainWindow& w = window();
    w.resize(800, 500);
    w.show();
    QCoreApplication::processEvents();
    const QString path = QDir::temp().filePath(QStringLiteral("corvane-main-window.png"));
    EXPECT_TRUE(w.grab().save(path));
}

}  // namespace
}  // namespace corvane::gui::test

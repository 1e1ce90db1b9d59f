// The hex editor widget: its scroll bar follows the editor's scroll range, scrolling puts the
// caret back on the first digit, the last lines show with two empty lines below, and a click only
// takes the focus.
#include <gtest/gtest.h>

#include <QImage>
#include <QScrollBar>
#include <QTest>

#include "gui/widgets/hex_editor_widget.h"

namespace corvane::gui {
namespace {

// Whether a band of the viewport's picture holds any dark pixel (painted text).
bool inked(const QImage& image, int top, int bottom) {
    for (int y = top; y < bottom && y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) return true;
    return false;
}

TEST(HexEditorWidget, ScrollBarCaretAndClick) {
    HexEditorWidget editor;
    editor.setBlankFrame(100 * 16);
    const int line = editor.cellSize().height();
    editor.resize(editor.sizeHint().width(), 10 * line + 2 * editor.frameWidth());
    editor.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(editor.model().linesThatFit, 10u);
    QScrollBar* bar = editor.verticalScrollBar();
    EXPECT_EQ(bar->maximum(), 92);
    EXPECT_EQ(bar->pageStep(), 10);

    editor.setFocus();
    QTest::keyClick(&editor, Qt::Key_Down);
    QTest::keyClick(&editor, Qt::Key_Right);
    EXPECT_EQ(editor.model().caret, (HexCaret{1, 7}));
    QTest::keyClicks(&editor, "7");
    EXPECT_EQ(editor.accessibleDescription(), "Byte 18 of 1600: 00");  // the caret moved on to byte 18
    QTest::keyClick(&editor, Qt::Key_Left);
    EXPECT_EQ(editor.accessibleDescription(), "Byte 17 of 1600: 07");
    QTest::keyClick(&editor, Qt::Key_Right);
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5 * line));
    EXPECT_EQ(editor.model().caret, (HexCaret{1, 9}));  // a click does not move the caret

    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(editor.model().firstLine, 10u);
    EXPECT_EQ(editor.model().caret, HexCaret{});
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(editor.model().firstLine, 92u);
    const QImage picture = editor.viewport()->grab().toImage();
    EXPECT_TRUE(inked(picture, 7 * line, 8 * line));    // line 99, the last
    EXPECT_FALSE(inked(picture, 8 * line + 1, 10 * line));  // two empty lines below it
    EXPECT_EQ(editor.lineText(99).left(6), "0630: ");

    // A taller window lowers the position to the new maximum; so does a smaller frame.
    editor.resize(editor.width(), 30 * line + 2 * editor.frameWidth());
    QCoreApplication::processEvents();
    EXPECT_EQ(editor.model().firstLine, 72u);
    EXPECT_EQ(bar->value(), 72);
    editor.setBlankFrame(20);
    EXPECT_EQ(bar->maximum(), 0);
    EXPECT_EQ(editor.model().firstLine, 0u);
}

}  // namespace
}  // namespace corvane::gui

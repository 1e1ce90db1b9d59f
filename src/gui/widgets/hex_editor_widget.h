#pragma once
// The hex byte editor: the frame's 72-character lines painted in a fixed-pitch font, a block
// caret on a hex digit, the keyboard and the vertical scroll bar driving the core's editor model.
// Every accepted digit asks for a redecode (frameEdited). The accessible description says which
// byte the caret is on and its two digits.
#include <QAbstractScrollArea>
#include <cstdint>
#include <span>
#include <vector>

#include "generator/hex_editor.h"

namespace corvane::gui {

class HexEditorWidget : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit HexEditorWidget(QWidget* parent = nullptr);

    // A blank frame of n bytes, or the lines of the given bytes; the view returns to the top.
    void setBlankFrame(std::size_t n);
    void setFrame(std::span<const std::uint8_t> bytes);
    // New bytes for a frame of the same size: the view and the caret stay where they are.
    void rewriteFrame(std::span<const std::uint8_t> bytes);
    std::size_t frameSize() const { return editor_.lines.frameSize; }
    // The bytes parsed back from the lines, into out (reused by the caller).
    void frameBytes(std::vector<std::uint8_t>& out) const { parseHexLines(editor_.lines, out); }
    std::vector<std::uint8_t> frameBytes() const { return parseHexLines(editor_.lines); }

    const HexEditor& model() const { return editor_; }
    QSize cellSize() const { return {cellWidth_, lineHeight_}; }
    // The text of a whole line, as painted.
    QString lineText(std::size_t line) const;
    // Room for a whole line beside the scroll bar, and eight lines.
    QSize sizeHint() const override;

Q_SIGNALS:
    // A digit was typed: the frame changed and its decode should follow.
    void frameEdited();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void updateScrollBar();
    // Repaints and updates the accessible description of the caret.
    void changed();
    void replaceLines(HexLines lines);

    HexEditor editor_;
    int cellWidth_ = 8;
    int lineHeight_ = 12;
    int ascent_ = 10;
    bool syncingBar_ = false;
};

}  // namespace corvane::gui

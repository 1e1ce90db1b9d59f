#pragma once
// Pictures the GUI tests take of their windows. Each is checked before it is kept: the grab has
// the widget's size and is not blank (it shows more than a plain background). They are written to
// $CORVANE_SCREENSHOT_DIR when it is set (tools/screenshots.sh sets it, to collect them for a
// person to look at), else to a scratch directory of the test process, removed when it ends.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>

namespace corvane::gui::test {

inline QString screenshotDirectory() {
    const QString chosen = qEnvironmentVariable("CORVANE_SCREENSHOT_DIR");
    if (!chosen.isEmpty()) {
        QDir().mkpath(chosen);
        return chosen;
    }
    static QTemporaryDir scratch(QDir::temp().filePath(QStringLiteral("corvane-gui-shots-XXXXXX")));
    return scratch.path();
}

// The number of different colours in the image, counted up to limit.
inline int coloursIn(const QImage& image, int limit) {
    QSet<QRgb> seen;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            seen.insert(line[x]);
            if (seen.size() >= limit) return limit;
        }
    }
    return static_cast<int>(seen.size());
}

// Grabs the widget and saves the picture as name (a .png file name) in the screenshot directory.
inline ::testing::AssertionResult saveScreenshot(QWidget& widget, const QString& name) {
    const QImage image = widget.grab().toImage();
    if (image.isNull()) return ::testing::AssertionFailure() << "nothing grabbed of " << name.toStdString();
    const QSize size = image.size() / image.devicePixelRatio();
    if (size != widget.size())
        return ::testing::AssertionFailure() << name.toStdString() << ": grabbed " << size.width() << "x"
                                             << size.height() << " of a widget of " << widget.width() << "x"
                                             << widget.height();
    // A background, text and its anti-aliased edges, frames: a window that shows anything has
    // many colours; a blank grab has one or two.
    if (const int colours = coloursIn(image, 8); colours < 8)
        return ::testing::AssertionFailure() << name.toStdString() << " is blank (" << colours << " colours)";
    const QString path = QDir(screenshotDirectory()).filePath(name);
    if (!image.save(path)) return ::testing::AssertionFailure() << "cannot write " << path.toStdString();
    return ::testing::AssertionSuccess();
}

}  // namespace corvane::gui::test

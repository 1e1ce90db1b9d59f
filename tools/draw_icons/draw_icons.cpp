// Draws the program's icons with QPainter and writes them as PNG files into the folder named on
// the command line (resources/icons): the eight 32 x 32 toolbar images and the 256 x 256
// application icon. Run it again after changing a drawing and commit the PNGs.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

using Draw = std::function<void(QPainter&)>;

const QColor kOutline(0x20, 0x28, 0x38);

void start(QPainter& p) {
    QPainterPath play;
    play.moveTo(9, 5);
    play.lineTo(27, 16);
    play.lineTo(9, 27);
    play.closeSubpath();
    p.setPen(QPen(QColor(0x1b, 0x6e, 0x20), 1.5));
    p.setBrush(QColor(0x3c, 0xb0, 0x44));
    p.drawPath(play);
}

void stop(QPainter& p) {
    p.setPen(QPen(QColor(0x8a, 0x15, 0x15), 1.5));
    p.setBrush(QColor(0xd8, 0x3a, 0x3a));
    p.drawRoundedRect(QRectF(7, 7, 18, 18), 2.5, 2.5);
}

void decode(QPainter& p) {
    // A frame's layers as stacked bands, under a magnifying glass.
    const QColor bands[3] = {QColor(0x5b, 0x8d, 0xd6), QColor(0x8c, 0xc0, 0x5a), QColor(0xf0, 0xb4, 0x3c)};
    p.setPen(QPen(kOutline, 1));
    for (int i = 0; i < 3; ++i) {
        p.setBrush(bands[i]);
        p.drawRect(QRectF(3, 4 + i * 6, 18, 5));
    }
    p.setBrush(QColor(255, 255, 255, 150));
    p.setPen(QPen(kOutline, 2.5));
    p.drawEllipse(QPointF(18, 17), 7, 7);
    p.setPen(QPen(kOutline, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(23.5, 22.5), QPointF(29, 28));
}

void adapters(QPainter& p) {
    // A network card with its connector and two link lights.
    p.setPen(QPen(QColor(0x1d, 0x4d, 0x2a), 1));
    p.setBrush(QColor(0x2f, 0x8a, 0x4a));
    p.drawRect(QRectF(3, 7, 26, 15));
    p.setBrush(QColor(0xd9, 0xb3, 0x3a));
    for (int i = 0; i < 6; ++i) p.drawRect(QRectF(6 + i * 3.5, 22, 2.2, 4));
    p.setBrush(QColor(0xe8, 0xe8, 0xe8));
    p.setPen(QPen(kOutline, 1));
    p.drawRect(QRectF(18, 10, 9, 8));
    p.setBrush(QColor(0x8f, 0xf0, 0x6a));
    p.drawEllipse(QPointF(7, 11), 1.6, 1.6);
    p.setBrush(QColor(0xff, 0xb0, 0x30));
    p.drawEllipse(QPointF(11, 11), 1.6, 1.6);
}

void clear(QPainter& p) {
    // A list whose rows are being wiped away.
    p.setPen(QPen(kOutline, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3, 4, 20, 24));
    p.setPen(QPen(QColor(0x90, 0x98, 0xa8), 2));
    for (int i = 0; i < 4; ++i) p.drawLine(QPointF(6, 9 + i * 5), QPointF(20, 9 + i * 5));
    p.save();
    p.translate(22, 19);
    p.rotate(-40);
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(0xf2, 0x8c, 0xa8));
    p.drawRoundedRect(QRectF(-4, -9, 8, 12), 1.5, 1.5);
    p.setBrush(QColor(0x4a, 0x78, 0xc8));
    p.drawRoundedRect(QRectF(-4, 3, 8, 6), 1.5, 1.5);
    p.restore();
}

void rules(QPainter& p) {
    // A rule sheet with ticks.
    p.setPen(QPen(kOutline, 1));
    p.setBrush(QColor(0xff, 0xf8, 0xdc));
    p.drawRect(QRectF(5, 3, 22, 26));
    for (int i = 0; i < 4; ++i) {
        const double y = 9 + i * 5.5;
        p.setPen(QPen(QColor(0x2a, 0x9a, 0x3a), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath tick;
        tick.moveTo(8, y);
        tick.lineTo(9.5, y + 1.8);
        tick.lineTo(12.5, y - 1.8);
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
        p.setPen(QPen(QColor(0x60, 0x68, 0x78), 1.6));
        p.drawLine(QPointF(15, y), QPointF(24, y));
    }
}

void help(QPainter& p) {
    p.setPen(QPen(QColor(0x1a, 0x3c, 0x8c), 1.5));
    p.setBrush(QColor(0x3a, 0x6e, 0xd8));
    p.drawEllipse(QPointF(16, 16), 13, 13);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(20);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, QStringLiteral("?"));
}

void print(QPainter& p) {
    p.setPen(QPen(kOutline, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 3, 14, 10));
    p.setBrush(QColor(0x8a, 0x92, 0xa2));
    p.drawRoundedRect(QRectF(3, 12, 26, 11), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 19, 14, 10));
    p.setPen(QPen(QColor(0x90, 0x98, 0xa8), 1.2));
    for (int i = 0; i < 3; ++i) p.drawLine(QPointF(11, 22 + i * 2.5), QPointF(21, 22 + i * 2.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x5c, 0xe0, 0x5c));
    p.drawEllipse(QPointF(25, 15.5), 1.4, 1.4);
}

// The application icon: the traffic graph's look - a dark field with a green grid and white bars
// rising to a peak - under a round lens, on a rounded tile.
void application(QPainter& p) {
    const QRectF tile(8, 8, 240, 240);
    QLinearGradient back(tile.topLeft(), tile.bottomRight());
    back.setColorAt(0, QColor(0x1c, 0x2a, 0x4a));
    back.setColorAt(1, QColor(0x0b, 0x12, 0x24));
    p.setPen(Qt::NoPen);
    p.setBrush(back);
    p.drawRoundedRect(tile, 44, 44);

    p.save();
    QPainterPath clip;
    clip.addRoundedRect(tile.adjusted(18, 18, -18, -18), 28, 28);
    p.setClipPath(clip);
    p.setPen(QPen(QColor(0x00, 0x80, 0x00), 2));
    for (int x = 40; x < 240; x += 24) p.drawLine(x, 20, x, 236);
    for (int y = 40; y < 240; y += 24) p.drawLine(20, y, 236, y);
    const int heights[9] = {30, 52, 44, 80, 120, 96, 150, 118, 70};
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (int i = 0; i < 9; ++i) p.drawRect(QRectF(36 + i * 21, 214 - heights[i], 14, heights[i]));
    p.restore();

    // The lens over the peak.
    p.setBrush(QColor(0x9a, 0xd8, 0xff, 70));
    p.setPen(QPen(QColor(0xf0, 0xb4, 0x3c), 14));
    p.drawEllipse(QPointF(150, 98), 50, 50);
    p.setPen(QPen(QColor(0xf0, 0xb4, 0x3c), 22, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(186, 134), QPointF(222, 170));
}

bool write(const QString& folder, const char* name, int size, const Draw& draw) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    draw(p);
    p.end();
    const QString path = QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "draw_icons: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_icons FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const struct {
        const char* name;
        Draw draw;
    } toolbar[] = {{"start", start}, {"stop", stop},   {"decode", decode}, {"adapters", adapters},
                   {"clear", clear}, {"rules", rules}, {"help", help},     {"print", print}};
    bool ok = true;
    for (const auto& icon : toolbar) ok = write(folder, icon.name, 32, icon.draw) && ok;
    ok = write(folder, "corvane", 256, application) && ok;
    return ok ? 0 : 1;
}

/*
 * Paints the program's artwork with QPainter and no stored pictures. Each public picture starts
 * from blankPicture at the given ratio (appIcon always passes 1) and turns on the same render
 * hints through prepare. It then fills a gradient background and calls paintPick, whose outline
 * and grid all scale with the rectangle's height. aboutPicture also draws a fretboard neck through
 * paintNeck, whose held-note balls reuse the pick's amber colours. All coordinates are logical
 * pixels.
 */
#include "art/title_art.h"

#include "art/frame_art.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <array>
#include <cmath>

namespace fretlore::art {

namespace {

const QColor kAmberLight(0xff, 0xc8, 0x57);
const QColor kAmberDark(0xd0, 0x6a, 0x10);
const QColor kPickInk(0x5a, 0x2c, 0x05);

void prepare(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

// The amber title ink, lighter at the top.
QLinearGradient titleInk(qreal top, qreal bottom)
{
    QLinearGradient ink(0, top, 0, bottom);
    ink.setColorAt(0.0, QColor(0xff, 0xf1, 0xd6));
    ink.setColorAt(1.0, QColor(0xe3, 0xa9, 0x52));
    return ink;
}

// A neck seen from above: rosewood, frets, two dots and six strings, with a chord held on it.
void paintNeck(QPainter& p, const QRectF& r)
{
    QLinearGradient wood(r.topLeft(), r.bottomLeft());
    wood.setColorAt(0.0, QColor(0x4a, 0x2a, 0x18));
    wood.setColorAt(0.5, QColor(0x3a, 0x1f, 0x12));
    wood.setColorAt(1.0, QColor(0x2a, 0x16, 0x0c));
    p.fillRect(r, wood);
    // Grain.
    for (int i = 0; i < 14; ++i) {
        // Alpha steps through 40 + (i * 37) % 50, so neighbouring grain lines differ in strength:
        // i = 0, 1, 2 give 40, 77, 64.
        QColor grain(0x1c, 0x0e, 0x06, 40 + (i * 37) % 50);
        p.setPen(QPen(grain, 0.7));
        // The 14 lines run from 4 below the top to 4 above the bottom; i = 13 lands on bottom - 4.
        const qreal y = r.top() + 4 + i * (r.height() - 8) / 13.0;
        QPainterPath line;
        line.moveTo(r.left(), y);
        line.cubicTo(r.left() + r.width() * 0.3, y + 1.5, r.left() + r.width() * 0.7, y - 1.5, r.right(), y + 0.5);
        p.drawPath(line);
    }
    // Nut and frets at a real instrument's spacing (each fret 1/17.817 nearer the bridge).
    p.fillRect(QRectF(r.left(), r.top(), 6, r.height()), QColor(0xee, 0xe6, 0xd2));
    // An imagined scale length of 2.6 neck widths. Each fret takes 1/17.817 of the string still
    // left, so fret f sits at scale * (1 - (16.817/17.817)^f) past the nut. The sixth fret lands
    // near 0.76 of the width, about 232 into the 297-wide About neck, so all six fit.
    const qreal scale = r.width() * 2.6;
    std::array<qreal, 6> fretX{};
    qreal rest = scale;
    for (std::size_t f = 0; f < fretX.size(); ++f) {
        rest -= rest / 17.817;
        fretX[f] = r.left() + 6 + (scale - rest);
        QLinearGradient wire(fretX[f] - 1.5, 0, fretX[f] + 1.5, 0);
        wire.setColorAt(0.0, QColor(0x80, 0x80, 0x84));
        wire.setColorAt(0.5, QColor(0xf4, 0xf4, 0xf8));
        wire.setColorAt(1.0, QColor(0x70, 0x70, 0x74));
        p.fillRect(QRectF(fretX[f] - 1.5, r.top(), 3, r.height()), wire);
    }
    // Inlays at the third and fifth frets.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe8, 0xe0, 0xcc));
    // Index f picks the space between fretX[f - 1] and fretX[f]. f = 2 and 4 are the third and
    // fifth fret spaces.
    for (std::size_t f : {std::size_t(2), std::size_t(4)}) {
        const qreal x = (fretX[f - 1] + fretX[f]) / 2;
        p.drawEllipse(QPointF(x, r.center().y()), 4.5, 4.5);
    }
    // Strings, the low one thickest.
    std::array<qreal, 6> stringY{};
    for (int s = 0; s < 6; ++s) {
        // Strings are spread from 8 below the top to 8 above the bottom. Pen width falls from 2.4
        // at s = 0 to 0.8 at s = 5.
        stringY[static_cast<std::size_t>(s)] = r.top() + 8 + s * (r.height() - 16) / 5.0;
        const qreal width = 0.8 + (5 - s) * 0.32;
        p.setPen(QPen(QColor(0xd8, 0xd0, 0xc0), width));
        p.drawLine(QPointF(r.left(), stringY[static_cast<std::size_t>(s)]),
                   QPointF(r.right(), stringY[static_cast<std::size_t>(s)]));
    }
    // C major in the first position: string (0 = high E) and fret.
    const std::array<std::pair<int, int>, 4> held = {{{1, 1}, {3, 2}, {4, 3}, {2, 0}}};
    for (const auto& [string, fret] : held) {
        // An open string gets no ball.
        if (fret == 0)
            continue;
        // A ball sits halfway between its fret wire and the one before it. For fret 1 that is the
        // nut's right edge at left + 6.
        const qreal x = (fretX[static_cast<std::size_t>(fret - 1)] +
                         (fret == 1 ? r.left() + 6 : fretX[static_cast<std::size_t>(fret - 2)])) /
                        2;
        const QPointF c(x, stringY[static_cast<std::size_t>(string)]);
        // The gradient's centre is set 2 up and left of the disc, and its radius of 8 exceeds the
        // disc's 6.5, so the light spot falls off-centre and the rim stays short of the darkest
        // stop.
        QRadialGradient ball(c + QPointF(-2, -2), 8);
        ball.setColorAt(0.0, QColor(0xff, 0xe8, 0xb0));
        ball.setColorAt(0.6, kAmberLight);
        ball.setColorAt(1.0, kAmberDark);
        p.setBrush(ball);
        p.setPen(QPen(kPickInk, 0.8));
        p.drawEllipse(c, 6.5, 6.5);
    }
}

} // namespace

void paintPick(QPainter& p, const QRectF& rect)
{
    // The pick is 7 wide for every 8 high.
    const qreal h = rect.height();
    // With h = 114 (the About picture), w = 99.75 and k = 3.5625, so the pick is 28k wide by 32k
    // high whatever its size.
    const qreal w = h * 7.0 / 8.0;
    const QRectF pick(rect.center().x() - w / 2, rect.top(), w, h);
    const qreal k = h / 32.0; // the title bar's pick is 32 high
    QPainterPath path;
    path.moveTo(pick.center().x(), pick.bottom());
    // Two mirrored curves from the bottom tip to the top centre and back. Their control points
    // bulge 2k beyond the sides at 18k down, which rounds the shoulders.
    path.cubicTo(pick.left() - 2 * k, pick.top() + 18 * k, pick.left(), pick.top(), pick.center().x(), pick.top());
    path.cubicTo(pick.right(), pick.top(), pick.right() + 2 * k, pick.top() + 18 * k, pick.center().x(), pick.bottom());
    QLinearGradient fill(pick.topLeft(), pick.bottomRight());
    fill.setColorAt(0.0, kAmberLight);
    fill.setColorAt(1.0, kAmberDark);
    p.fillPath(path, fill);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kPickInk, 1.2 * k));
    p.drawPath(path);
    QColor grid = kPickInk;
    grid.setAlpha(170);
    p.setPen(QPen(grid, std::max(1.0, k)));
    // The three vertical grid lines sit at 8k, 14k and 20k across the 28k width, so the middle one
    // is on the centre line.
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(pick.left() + (8 + i * 6) * k, pick.top() + 7 * k),
                   QPointF(pick.left() + (8 + i * 6) * k, pick.top() + 22 * k));
    for (int i = 0; i < 2; ++i)
        p.drawLine(QPointF(pick.left() + 6 * k, pick.top() + (11 + i * 6) * k),
                   QPointF(pick.right() - 6 * k, pick.top() + (11 + i * 6) * k));
    p.setBrush(kPickInk);
    p.setPen(Qt::NoPen);
    // The dot at 14k, 14k lies on the centre line, over the middle vertical line.
    p.drawEllipse(QPointF(pick.left() + 14 * k, pick.top() + 14 * k), 2.2 * k, 2.2 * k);
}

QImage appIcon(int size)
{
    QImage image = blankPicture(QSize(size, size), 1);
    QPainter p(&image);
    prepare(p);
    const qreal s = size;
    // The plate is inset 4% on each side, so its anti-aliased edge and border stay inside the
    // image.
    const QRectF plate(s * 0.04, s * 0.04, s * 0.92, s * 0.92);
    QLinearGradient back(plate.topLeft(), plate.bottomLeft());
    back.setColorAt(0.0, QColor(0x3a, 0x32, 0x2c));
    back.setColorAt(1.0, QColor(0x0b, 0x0a, 0x09));
    QPainterPath rounded;
    rounded.addRoundedRect(plate, s * 0.18, s * 0.18);
    p.fillPath(rounded, back);
    // Below 32 pixels the strings are left out.
    if (size >= 32) {
        // Strings behind the pick, as on the title bar.
        p.save();
        // Clipping to the rounded plate keeps the string ends out of the transparent corners.
        p.setClipPath(rounded);
        for (int i = 0; i < 6; ++i) {
            p.setPen(QPen(QColor(0xc8, 0xb8, 0x9a, 60 + i * 12), std::max(0.8, s * (0.006 + i * 0.002))));
            // Six strings run from 0.14 to 0.86 of the plate's height, each 0.144 apart. They grow
            // stronger and thicker downwards.
            const qreal y = plate.top() + plate.height() * (0.14 + i * 0.144);
            p.drawLine(QPointF(plate.left(), y), QPointF(plate.right(), y));
        }
        p.restore();
    }
    p.setPen(QPen(QColor(0xe3, 0xa9, 0x52, 150), std::max(1.0, s / 64)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(rounded);
    // The box is 0.64 wide and 0.72 high, so the pick, 7/8 of its height, is 0.63 wide and centred
    // at 0.5.
    paintPick(p, QRectF(s * 0.18, s * 0.14, s * 0.64, s * 0.72));
    return image;
}

QImage aboutPicture(const QString& version, qreal ratio)
{
    const QSize size = kAboutPictureSize;
    QImage image = blankPicture(size, ratio);
    QPainter p(&image);
    prepare(p);

    QLinearGradient back(0, 0, 0, size.height());
    back.setColorAt(0.0, QColor(0x2e, 0x28, 0x23));
    back.setColorAt(0.45, QColor(0x17, 0x14, 0x12));
    back.setColorAt(1.0, QColor(0x07, 0x07, 0x06));
    p.fillRect(QRectF(QPointF(0, 0), size), back);
    // The glow is centred near the middle of the 345-wide picture, behind the pick.
    QRadialGradient glow(QPointF(172, 120), 170);
    glow.setColorAt(0.0, QColor(0xff, 0xb0, 0x40, 70));
    glow.setColorAt(1.0, QColor(0xff, 0xb0, 0x40, 0));
    p.fillRect(QRectF(QPointF(0, 0), size), glow);

    paintPick(p, QRectF(122, 38, 100, 114));

    QFont title = uiFont(44, QFont::Bold);
    title.setLetterSpacing(QFont::PercentageSpacing, 104);
    p.setFont(title);
    // A dark copy 2 right and 2 down is drawn first as a shadow. The gradient text over it spans
    // 170 to 218 down the page, which covers the letters' box from 164.
    p.setPen(QColor(0, 0, 0, 170));
    p.drawText(QRectF(2, 166, size.width(), 56), Qt::AlignCenter, QStringLiteral("Fretlore"));
    p.setPen(QPen(QBrush(titleInk(170, 218)), 1));
    p.drawText(QRectF(0, 164, size.width(), 56), Qt::AlignCenter, QStringLiteral("Fretlore"));

    p.setFont(uiFont(13));
    p.setPen(QColor(0xd8, 0xc8, 0xac));
    p.drawText(QRectF(0, 224, size.width(), 22), Qt::AlignCenter,
               QStringLiteral("chords \u00b7 scales \u00b7 arpeggios on the fretboard"));

    paintNeck(p, QRectF(24, 266, 297, 92));
    p.setPen(QPen(QColor(0xe3, 0xa9, 0x52, 110), 1));
    p.setBrush(Qt::NoBrush);
    // The frame sits 0.5 outside the neck on every side. At ratio 1 its 1-wide pen therefore
    // covers whole pixel rows just outside the neck.
    p.drawRect(QRectF(23.5, 265.5, 298, 93));

    p.setFont(uiFont(12));
    p.setPen(QColor(0xb9, 0xa8, 0x8c));
    p.drawText(QRectF(0, 378, size.width(), 20), Qt::AlignCenter,
               QStringLiteral("for guitar and bass, with a built-in synthesizer"));
    p.setFont(uiFont(12, QFont::DemiBold));
    p.setPen(QColor(0xe8, 0xdc, 0xc4));
    p.drawText(QRectF(0, 410, size.width(), 20), Qt::AlignCenter, QStringLiteral("Version %1").arg(version));
    p.setFont(uiFont(11));
    p.setPen(QColor(0x8c, 0x80, 0x70));
    p.drawText(QRectF(0, 448, size.width(), 20), Qt::AlignCenter, QStringLiteral("Click or press any key to close"));
    return image;
}

QImage verticalTitlePicture(qreal ratio)
{
    const QSize size(34, 219);
    QImage image = blankPicture(size, ratio);
    QPainter p(&image);
    prepare(p);
    QLinearGradient back(0, 0, size.width(), 0);
    back.setColorAt(0.0, QColor(0x1c, 0x18, 0x15));
    back.setColorAt(0.5, QColor(0x33, 0x2c, 0x26));
    back.setColorAt(1.0, QColor(0x1c, 0x18, 0x15));
    QPainterPath rounded;
    // The half-pixel inset keeps the 1-wide border inside the image on every side.
    rounded.addRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 5, 5);
    p.fillPath(rounded, back);
    p.setPen(QPen(QColor(0xe3, 0xa9, 0x52, 110), 1));
    p.drawPath(rounded);
    // The pick fills the bottom 32 to 6 of the strip. The text starts 40 above the bottom, clear
    // of it.
    paintPick(p, QRectF(5, size.height() - 32, 24, 26));
    // Written bottom to top, as on the spine of a book.
    p.translate(size.width() / 2.0, size.height() - 40);
    p.rotate(-90);
    QFont font = uiFont(17, QFont::Bold);
    font.setLetterSpacing(QFont::PercentageSpacing, 112);
    p.setFont(font);
    // In the rotated frame, y from -12 to 12 runs across the strip. The ink's lighter end lands on
    // the letters' tops, which face the strip's left edge.
    p.setPen(QPen(QBrush(titleInk(-12, 12)), 1));
    p.drawText(QRectF(0, -14, 170, 28), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Fretlore"));
    return image;
}

} // namespace fretlore::art

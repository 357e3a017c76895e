/*
 * Paints the window frame's pictures with QPainter onto images from blankPicture, so each drawing
 * works in logical pixels while the image holds ratio device pixels to each of them. Button
 * pictures go through fourFaces, which makes one image and one antialiased painter per face and
 * hands both to a per-button lambda; that lambda picks colours by face, draws a shaded plate with
 * paintPlate and then a caption or an icon from paintIcon. Page and root buttons paint their
 * Disabled face with the shared amber kCurrentPlate. The title bar and the error picture are
 * single images drawn at fixed logical coordinates, painted afresh on each call.
 */
#include "art/frame_art.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <QtMath>
#include <cmath>

#include <functional>

namespace fretlore::art {

namespace {

// A rounded, vertically shaded plate with a thin highlight on its upper edge.
void paintPlate(QPainter& p, const QRectF& rect, QColor top, QColor bottom, QColor border, qreal radius)
{
    // The gradient runs from the rect's top edge to its bottom, so the two colours land on those
    // edges whatever the height. Fill comes before the 1-pixel outline so the outline stays on
    // top; the highlight is inset by radius at both ends so it stays on the straight part of the
    // top edge, one pixel below it.
    QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
    fill.setColorAt(0.0, top);
    fill.setColorAt(1.0, bottom);
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    p.fillPath(path, fill);
    p.setPen(QPen(border, 1.0));
    p.drawPath(path);
    QColor shine = top.lighter(150);
    shine.setAlpha(110);
    p.setPen(QPen(shine, 1.0));
    p.drawLine(QPointF(rect.left() + radius, rect.top() + 1.0), QPointF(rect.right() - radius, rect.top() + 1.0));
}

using Face = ButtonFace;

// The amber plate that marks the current page and the current root.
struct PlateColours {
    // Gradient ends, caption colour and outline of one plate.
    QColor top, bottom, ink, border;
};
// Painted as the Disabled face of page and root buttons, the face those buttons show for the
// current page or root.
const PlateColours kCurrentPlate{QColor(0xff, 0xc2, 0x5a), QColor(0xc8, 0x74, 0x16), QColor(0x24, 0x14, 0x04),
                                 QColor(0xff, 0xdf, 0xa0)};

// Visits the faces in a fixed order; when only is set, every other face is skipped and stays a
// null QImage. Each painted face gets its own blank picture and painter, and that painter is
// destroyed at the end of its iteration, so every face is finished before the next starts and
// before the pictures are returned.
ButtonPictures fourFaces(QSize size, qreal ratio, std::optional<Face> only,
                         const std::function<void(QPainter&, Face)>& paint)
{
    ButtonPictures pictures;
    for (const Face face : {Face::Normal, Face::Hover, Face::Pressed, Face::Disabled}) {
        if (only && face != *only)
            continue;
        // face() returns a reference into pictures, so this assignment fills that face's member
        // directly.
        QImage& target = pictures.face(face);
        target = blankPicture(size, ratio);
        QPainter p(&target);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        paint(p, face);
    }
    return pictures;
}

// Every icon is measured in fractions of s, the box's shorter side, around the box centre, so it
// stays square in a wide box. The round-capped 1.8 pen and empty brush are the default; cases that
// change pen, brush or font leave them changed on p afterwards.
void paintIcon(QPainter& p, Icon icon, const QRectF& box, const QColor& ink)
{
    const QPointF c = box.center();
    const qreal s = std::min(box.width(), box.height());
    p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (icon) {
    case Icon::Close:
        // Two diagonals from -0.22 s to 0.22 s on each axis: at s = 20 each spans 8.8 pixels
        // across and down.
        p.drawLine(c + QPointF(-s * 0.22, -s * 0.22), c + QPointF(s * 0.22, s * 0.22));
        p.drawLine(c + QPointF(-s * 0.22, s * 0.22), c + QPointF(s * 0.22, -s * 0.22));
        break;
    case Icon::Minimise:
        // A single bar 0.2 s below the centre.
        p.drawLine(c + QPointF(-s * 0.22, s * 0.2), c + QPointF(s * 0.22, s * 0.2));
        break;
    case Icon::Maximise:
        p.drawRect(QRectF(c.x() - s * 0.22, c.y() - s * 0.2, s * 0.44, s * 0.4));
        p.drawLine(c + QPointF(-s * 0.22, -s * 0.12), c + QPointF(s * 0.22, -s * 0.12));
        break;
    case Icon::Help:
        // Pixel size is 0.62 s truncated: s = 24 gives 14.
        p.setFont(uiFont(static_cast<int>(s * 0.62), QFont::Bold));
        p.drawText(box, Qt::AlignCenter, QStringLiteral("?"));
        break;
    case Icon::Play: {
        QPainterPath tri;
        // A closed triangle pointing right, filled with ink rather than stroked.
        tri.moveTo(c + QPointF(-s * 0.18, -s * 0.26));
        tri.lineTo(c + QPointF(s * 0.26, 0));
        tri.lineTo(c + QPointF(-s * 0.18, s * 0.26));
        tri.closeSubpath();
        p.fillPath(tri, ink);
        break;
    }
    case Icon::Stop:
        p.fillRect(QRectF(c.x() - s * 0.2, c.y() - s * 0.2, s * 0.4, s * 0.4), ink);
        break;
    case Icon::SynthPad: {
        // A held chord: three stacked bars with a sustain arc.
        for (int i = 0; i < 3; ++i)
            p.fillRect(QRectF(c.x() - s * 0.3, c.y() - s * 0.22 + i * s * 0.17, s * 0.36, s * 0.08), ink);
        // Qt arc angles are in sixteenths of a degree: start -70 and span 140 draw the right-hand
        // side of the ellipse, from 70 degrees below horizontal to 70 above.
        p.drawArc(QRectF(c.x() + s * 0.02, c.y() - s * 0.26, s * 0.3, s * 0.52), -70 * 16, 140 * 16);
        break;
    }
    case Icon::DotStyle: {
        // A filled dot on the left, a hollow one at the centre and a bold letter on the right.
        const qreal r = s * 0.11;
        p.setBrush(ink);
        p.setPen(Qt::NoPen);
        p.drawEllipse(c + QPointF(-s * 0.24, 0), r, r);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, 1.4));
        p.drawEllipse(c, r, r);
        p.setFont(uiFont(static_cast<int>(s * 0.3), QFont::Bold));
        p.drawText(QRectF(c.x() + s * 0.1, c.y() - s * 0.2, s * 0.3, s * 0.4), Qt::AlignCenter, QStringLiteral("A"));
        break;
    }
    case Icon::Magnifier:
        p.drawEllipse(c + QPointF(-s * 0.06, -s * 0.06), s * 0.19, s * 0.19);
        // The handle gets a thicker pen than the lens.
        p.setPen(QPen(ink, 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + QPointF(s * 0.08, s * 0.08), c + QPointF(s * 0.26, s * 0.26));
        break;
    case Icon::Practice: {
        // A bit of neck, two strings and two frets, with a dot on it: the drills.
        p.setPen(QPen(ink, 1.0));
        for (int i = 0; i < 2; ++i) {
            // Each pass draws one string at -0.12 s or +0.12 s and one fret at -0.1 s or +0.16 s
            // from the centre.
            const qreal y = c.y() - s * 0.12 + i * s * 0.24;
            p.drawLine(QPointF(c.x() - s * 0.3, y), QPointF(c.x() + s * 0.3, y));
            const qreal x = c.x() - s * 0.1 + i * s * 0.26;
            p.drawLine(QPointF(x, c.y() - s * 0.26), QPointF(x, c.y() + s * 0.26));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawEllipse(c + QPointF(s * 0.03, -s * 0.12), s * 0.09, s * 0.09);
        break;
    }
    case Icon::Tuner: {
        // A needle over an arc: the tuner.
        p.setPen(QPen(ink, 1.2));
        p.setBrush(Qt::NoBrush);
        const QRectF arc(c.x() - s * 0.32, c.y() - s * 0.2, s * 0.64, s * 0.64);
        // Start 30 and span 120 (in sixteenths) draw the arc from 30 to 150 degrees, the upper
        // part of a circle centred 0.12 s below the icon centre; the needle then leans right from
        // below the centre.
        p.drawArc(arc, 30 * 16, 120 * 16);
        p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + QPointF(0, s * 0.24), c + QPointF(s * 0.12, -s * 0.16));
        break;
    }
    case Icon::Progressions: {
        // Three small chord boxes in a row with a dot in each at another height: a song's chords.
        p.setPen(QPen(ink, 1.0));
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 3; ++i) {
            const QRectF box(c.x() - s * 0.36 + i * s * 0.26, c.y() - s * 0.2, s * 0.2, s * 0.4);
            p.drawRect(box);
            p.save();
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            // (i + 1) % 3 gives 1, 2, 0, so the dots sit 0.2 s, 0.3 s and 0.1 s below each box
            // top; save and restore bring back the outline pen for the next box.
            p.drawEllipse(QPointF(box.center().x(), box.top() + s * (0.1 + 0.1 * ((i + 1) % 3))), s * 0.06, s * 0.06);
            p.restore();
        }
        break;
    }
    }
}

} // namespace

// Normal, and any value outside the enumerators, return normal.
QImage& ButtonPictures::face(ButtonFace which)
{
    switch (which) {
    case ButtonFace::Hover:
        return hover;
    case ButtonFace::Pressed:
        return pressed;
    case ButtonFace::Disabled:
        return disabled;
    case ButtonFace::Normal:
        break;
    }
    return normal;
}

// Example: 40 x 30 at ratio 1.25 makes a 50 x 38 image, since 37.5 rounds up. The transparent fill
// is needed because a new QImage's pixels are uninitialised.
QImage blankPicture(QSize size, qreal ratio)
{
    QImage image(qCeil(size.width() * ratio), qCeil(size.height() * ratio), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return image;
}

QString uiFontFamily() { return QStringLiteral("DejaVu Sans"); }

// A pixel size rather than a point size, so text keeps its logical size on pictures drawn at any
// ratio; weight is cast to QFont::Weight, so callers pass QFont's weight values.
QFont uiFont(int pixelSize, int weight)
{
    QFont font(uiFontFamily());
    font.setPixelSize(pixelSize);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// Painted in logical pixels on a 790 x 44 picture: backdrop, strings, logo, name, tagline and a
// closing line, in that order, each over the last.
QImage titlePicture(qreal ratio)
{
    QImage image = blankPicture(QSize(790, 44), ratio);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient bar(0, 0, 0, 44);
    bar.setColorAt(0.0, QColor(0x3a, 0x32, 0x2c));
    bar.setColorAt(0.55, QColor(0x1c, 0x18, 0x15));
    bar.setColorAt(1.0, QColor(0x0b, 0x0a, 0x09));
    // deviceIndependentSize is the image size divided by its ratio, so this covers the whole
    // picture in logical pixels.
    p.fillRect(QRectF(QPointF(0, 0), image.deviceIndependentSize()), bar);

    // Six faint strings running the length of the bar, as on a neck seen from above.
    for (int i = 0; i < 6; ++i) {
        // Down the six strings alpha rises from 26 to 56 and pen width from 0.6 to 1.85, spaced
        // 5.8 apart from y = 7.5 to 36.5.
        QColor string(0xc8, 0xb8, 0x9a, 26 + i * 6);
        p.setPen(QPen(string, 0.6 + i * 0.25));
        const qreal y = 7.5 + i * 5.8;
        p.drawLine(QPointF(0, y), QPointF(790, y));
    }

    // The logo: a pick with a fret grid inside.
    const QRectF pick(12, 6, 28, 32);
    QPainterPath pickPath;
    // Two mirrored cubics run from the bottom point to the top centre and back, their control
    // points 2 pixels outside the box sides at 18 below its top.
    pickPath.moveTo(pick.center().x(), pick.bottom());
    pickPath.cubicTo(pick.left() - 2, pick.top() + 18, pick.left(), pick.top(), pick.center().x(), pick.top());
    pickPath.cubicTo(pick.right(), pick.top(), pick.right() + 2, pick.top() + 18, pick.center().x(), pick.bottom());
    QLinearGradient pickFill(pick.topLeft(), pick.bottomRight());
    pickFill.setColorAt(0.0, QColor(0xff, 0xc8, 0x57));
    pickFill.setColorAt(1.0, QColor(0xd0, 0x6a, 0x10));
    p.fillPath(pickPath, pickFill);
    p.setPen(QPen(QColor(0x5a, 0x2c, 0x05), 1.2));
    p.drawPath(pickPath);
    p.setPen(QPen(QColor(0x5a, 0x2c, 0x05, 170), 1.0));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(pick.left() + 8 + i * 6, pick.top() + 7), QPointF(pick.left() + 8 + i * 6, pick.top() + 22));
    for (int i = 0; i < 2; ++i)
        p.drawLine(QPointF(pick.left() + 6, pick.top() + 11 + i * 6),
                   QPointF(pick.right() - 6, pick.top() + 11 + i * 6));
    p.setBrush(QColor(0x5a, 0x2c, 0x05));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(pick.left() + 14, pick.top() + 14), 2.2, 2.2);

    QFont title = uiFont(23, QFont::Bold);
    title.setLetterSpacing(QFont::PercentageSpacing, 104);
    p.setFont(title);
    // The name is drawn twice: a dark copy 1 pixel right and down as a shadow, then the
    // gradient-filled one over it.
    p.setPen(QColor(0, 0, 0, 160));
    p.drawText(QRectF(51, 5, 220, 34), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Fretlore"));
    QLinearGradient ink(0, 8, 0, 36);
    ink.setColorAt(0.0, QColor(0xff, 0xf1, 0xd6));
    ink.setColorAt(1.0, QColor(0xe3, 0xa9, 0x52));
    // A pen with a gradient brush colours the glyphs with that gradient, pale at the top and amber
    // at the bottom.
    p.setPen(QPen(QBrush(ink), 1));
    p.drawText(QRectF(50, 4, 220, 34), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Fretlore"));

    p.setFont(uiFont(10, QFont::Normal));
    p.setPen(QColor(0xb9, 0xa8, 0x8c));
    p.drawText(QRectF(172, 4, 300, 34), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("chords \u00b7 scales \u00b7 arpeggios on the fretboard"));

    p.setPen(QPen(QColor(0xe3, 0xa9, 0x52, 120), 1));
    // At y = 43.5 a 1-pixel line covers exactly the last pixel row at ratio 1.
    p.drawLine(QPointF(0, 43.5), QPointF(790, 43.5));
    return image;
}

// The lambda captures by reference; fourFaces calls it before returning, so caption and size are
// still alive when it runs.
ButtonPictures pageButtonPictures(const QString& caption, QSize size, qreal ratio, std::optional<ButtonFace> only)
{
    return fourFaces(size, ratio, only, [&](QPainter& p, Face face) {
        // Inset half a pixel so the 1-pixel outline lands on whole pixels at ratio 1, and starting
        // 2 pixels down so the plate sits lower than the button's top.
        const QRectF r = QRectF(QPointF(0.5, 2.5), QSizeF(size.width() - 1.0, size.height() - 3.0));
        QColor top(0x3b, 0x3b, 0x40), bottom(0x17, 0x17, 0x1a), text(0xd6, 0xd6, 0xdc);
        QColor border(0x55, 0x55, 0x5c);
        switch (face) {
        case Face::Normal:
            break;
        case Face::Hover:
            top = QColor(0x55, 0x52, 0x4e);
            bottom = QColor(0x24, 0x22, 0x20);
            text = QColor(0xff, 0xe2, 0xae);
            break;
        case Face::Pressed:
            top = QColor(0x14, 0x14, 0x16);
            bottom = QColor(0x30, 0x30, 0x34);
            text = QColor(0xff, 0xd0, 0x80);
            break;
        case Face::Disabled:
            top = kCurrentPlate.top;
            bottom = kCurrentPlate.bottom;
            text = kCurrentPlate.ink;
            border = kCurrentPlate.border;
            break;
        }
        paintPlate(p, r, top, bottom, border, 5);
        // The current page is bold and other faces demibold; the pressed face moves its caption
        // down 1 pixel.
        p.setFont(uiFont(11, face == Face::Disabled ? QFont::Bold : QFont::DemiBold));
        p.setPen(text);
        p.drawText(r.adjusted(0, face == Face::Pressed ? 1 : 0, 0, 0), Qt::AlignCenter, caption);
    });
}

ButtonPictures rootButtonPictures(const QString& text, QSize size, qreal ratio, std::optional<ButtonFace> only)
{
    // Same face scheme as page buttons, but the plate is inset half a pixel on all four sides with
    // a 4-pixel radius.
    return fourFaces(size, ratio, only, [&](QPainter& p, Face face) {
        const QRectF r = QRectF(QPointF(0.5, 0.5), QSizeF(size.width() - 1.0, size.height() - 1.0));
        QColor top(0x2c, 0x2c, 0x30), bottom(0x10, 0x10, 0x12), ink(0xe8, 0xe8, 0xee), border(0x4a, 0x4a, 0x50);
        switch (face) {
        case Face::Normal:
            break;
        case Face::Hover:
            top = QColor(0x48, 0x44, 0x3e);
            bottom = QColor(0x1c, 0x1a, 0x18);
            ink = QColor(0xff, 0xe2, 0xae);
            break;
        case Face::Pressed:
            top = QColor(0x0e, 0x0e, 0x10);
            bottom = QColor(0x2a, 0x2a, 0x2e);
            break;
        case Face::Disabled:
            top = kCurrentPlate.top;
            bottom = kCurrentPlate.bottom;
            ink = kCurrentPlate.ink;
            border = kCurrentPlate.border;
            break;
        }
        paintPlate(p, r, top, bottom, border, 4);
        p.setPen(ink);
        // Longer names (German, solfège) are set smaller until they fit the plate.
        QFont font = uiFont(text.size() > 2 ? 10 : 12, QFont::Bold);
        // Shrinks 1 pixel at a time while the text is wider than the plate less 4, stopping at 8
        // pixels even if it still does not fit. Example: a 30-pixel button gives r.width() 29, so
        // the text must come within 25.
        while (font.pixelSize() > 8 && QFontMetricsF(font).horizontalAdvance(text) > r.width() - 4)
            font.setPixelSize(font.pixelSize() - 1);
        p.setFont(font);
        p.drawText(r, Qt::AlignCenter, text);
    });
}

ButtonPictures iconButtonPictures(Icon icon, QSize size, qreal ratio, std::optional<ButtonFace> only)
{
    // For Close, Minimise, Maximise, Help, Practice, Tuner and Progressions the Normal face makes
    // top, bottom and border fully transparent, so only the icon shows until another face.
    const bool windowButton = icon == Icon::Close || icon == Icon::Minimise || icon == Icon::Maximise ||
                              icon == Icon::Help || icon == Icon::Practice || icon == Icon::Tuner ||
                              icon == Icon::Progressions;
    return fourFaces(size, ratio, only, [&](QPainter& p, Face face) {
        const QRectF r = QRectF(QPointF(0.5, 0.5), QSizeF(size.width() - 1.0, size.height() - 1.0));
        QColor top(0x30, 0x30, 0x34), bottom(0x12, 0x12, 0x14), ink(0xe0, 0xe0, 0xe6), border(0x4a, 0x4a, 0x50);
        if (face == Face::Hover) {
            // Close turns red on hover; every other icon uses a warm grey.
            top = icon == Icon::Close ? QColor(0xd2, 0x3c, 0x2c) : QColor(0x50, 0x4c, 0x46);
            bottom = icon == Icon::Close ? QColor(0x8a, 0x1c, 0x12) : QColor(0x20, 0x1e, 0x1c);
            ink = QColor(0xff, 0xf0, 0xd0);
        } else if (face == Face::Pressed) {
            top = QColor(0x0e, 0x0e, 0x10);
            bottom = QColor(0x2a, 0x2a, 0x2e);
            ink = QColor(0xff, 0xc8, 0x70);
        } else if (face == Face::Disabled) {
            // Disabled keeps the normal plate and only greys the ink.
            ink = QColor(0x70, 0x70, 0x74);
        }
        if (windowButton && face == Face::Normal) {
            top.setAlpha(0);
            bottom.setAlpha(0);
            border.setAlpha(0);
        }
        paintPlate(p, r, top, bottom, border, 4);
        // Play is green in every face but Disabled, brighter on hover; this overrides the ink
        // chosen above.
        if (icon == Icon::Play && face != Face::Disabled)
            ink = face == Face::Hover ? QColor(0x9c, 0xff, 0x9c) : QColor(0x6c, 0xd8, 0x6c);
        paintIcon(p, icon, r, ink);
    });
}

// A fixed 321 x 297 logical scene: backdrop, a figure on the left, a broken string, and nine
// lettered lines on the right.
QImage errorPicture(qreal ratio)
{
    QImage image = blankPicture(QSize(321, 297), ratio);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient back(0, 0, 0, 297);
    back.setColorAt(0.0, QColor(0x2b, 0x1d, 0x1a));
    back.setColorAt(1.0, QColor(0x08, 0x06, 0x06));
    p.fillRect(QRectF(QPointF(0, 0), image.deviceIndependentSize()), back);
    // A radial glow centred behind the figure, fading to transparent at radius 150.
    QRadialGradient spot(QPointF(80, 150), 150);
    spot.setColorAt(0.0, QColor(0xff, 0xd6, 0xa0, 60));
    spot.setColorAt(1.0, QColor(0xff, 0xd6, 0xa0, 0));
    p.fillRect(QRectF(QPointF(0, 0), image.deviceIndependentSize()), spot);

    // A guitarist with a snapped string, hands to the head.
    const QColor skin(0xe8, 0xb8, 0x8e), shirt(0x3c, 0x5a, 0x8c), hair(0x3a, 0x24, 0x14), outline(0x14, 0x0c, 0x08);
    // This 2-pixel outline pen stays set for body, neck, head, hair, arms, hands and eyes; only
    // the brush changes between them.
    p.setPen(QPen(outline, 2));
    QPainterPath body;
    body.moveTo(28, 297);
    body.cubicTo(30, 210, 50, 196, 80, 194);
    body.cubicTo(110, 196, 130, 210, 132, 297);
    p.setBrush(shirt);
    p.drawPath(body);
    p.setBrush(skin);
    p.drawRoundedRect(QRectF(72, 176, 16, 22), 4, 4);
    p.drawEllipse(QRectF(48, 104, 64, 78));
    p.setBrush(hair);
    QPainterPath hairPath;
    hairPath.moveTo(46, 140);
    hairPath.cubicTo(40, 96, 118, 88, 114, 140);
    hairPath.cubicTo(104, 118, 60, 116, 46, 140);
    p.drawPath(hairPath);
    // Arms raised, hands on the head.
    p.setBrush(shirt);
    QPainterPath leftArm;
    leftArm.moveTo(38, 230);
    leftArm.cubicTo(18, 190, 22, 140, 44, 124);
    leftArm.lineTo(54, 134);
    leftArm.cubicTo(38, 150, 40, 196, 56, 222);
    p.drawPath(leftArm);
    QPainterPath rightArm;
    rightArm.moveTo(122, 230);
    rightArm.cubicTo(142, 190, 138, 140, 116, 124);
    rightArm.lineTo(106, 134);
    rightArm.cubicTo(122, 150, 120, 196, 104, 222);
    p.drawPath(rightArm);
    p.setBrush(skin);
    p.drawEllipse(QRectF(40, 116, 18, 16));
    p.drawEllipse(QRectF(102, 116, 18, 16));
    // Face: wide eyes, open mouth.
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(62, 138, 12, 12));
    p.drawEllipse(QRectF(86, 138, 12, 12));
    p.setBrush(outline);
    p.drawEllipse(QRectF(66, 142, 5, 5));
    p.drawEllipse(QRectF(89, 142, 5, 5));
    p.setBrush(QColor(0x6a, 0x18, 0x14));
    p.drawEllipse(QRectF(72, 160, 16, 12));
    // The snapped string curling away.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xe8, 0xe0, 0xc8), 1.6));
    // Stroked with the brush cleared: one piece curls in from the left edge, the other is a short
    // line in from the right edge.
    QPainterPath string;
    string.moveTo(0, 262);
    string.cubicTo(40, 250, 60, 270, 20, 280);
    string.cubicTo(0, 286, 10, 296, 34, 292);
    p.drawPath(string);
    p.drawLine(QPointF(321, 258), QPointF(290, 262));

    // The message, hand-lettered: slightly rotated capitals in a warm ink.
    const QStringList lines = {
        QStringLiteral("SOMETHING"), QStringLiteral("BAD"),     QStringLiteral("HAPPENED!!!"),
        QStringLiteral("PLEASE"),    QStringLiteral("RESTART"), QStringLiteral("APLICATION"),
        QStringLiteral("AND SORRY"), QStringLiteral("FOR THE"), QStringLiteral("INCONVENIENCE..."),
    };
    // The family from uiFontFamily, but set heavy and italic directly rather than through uiFont.
    QFont hand(uiFontFamily());
    hand.setPixelSize(16);
    hand.setWeight(QFont::Black);
    hand.setItalic(true);
    p.setFont(hand);
    // Line i sits at y = 34 + 22 i from x = 142, so the ninth is at 210; even lines tilt -2.5
    // degrees and odd ones 1.5. save and restore undo each translate and rotate so they do not add
    // up. A dark copy 1.5 pixels off lies under each line; the first three are red, the rest
    // cream.
    for (int i = 0; i < lines.size(); ++i) {
        p.save();
        const qreal y = 34 + i * 22;
        p.translate(142, y);
        p.rotate(i % 2 == 0 ? -2.5 : 1.5);
        p.setPen(QColor(0, 0, 0, 170));
        p.drawText(QPointF(1.5, 1.5), lines[i]);
        p.setPen(i < 3 ? QColor(0xff, 0x6a, 0x4a) : QColor(0xf4, 0xe6, 0xc8));
        p.drawText(QPointF(0, 0), lines[i]);
        p.restore();
    }
    return image;
}

} // namespace fretlore::art

#include "art/marker_art.h"

#include "art/frame_art.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <QtMath>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <tuple>

namespace fretlore {

namespace {

constexpr double kCentre = kMarkerSize / 2.0;
constexpr double kRadius = 9.4;

constexpr std::array<const char*, kNoteCells> kNoteLabels = {"C",  "C#", "D",  "D#", "E",  "F",  "F#", "G",
                                                             "G#", "A",  "A#", "B",  "C",  "bD", "D",  "bE",
                                                             "E",  "F",  "bG", "G",  "bA", "A",  "bB", "B"};

std::string degreeLabel(int cell)
{
    static const char* prefixes[] = {"", "b", "#"};
    return std::string(prefixes[cell / 13]) + std::to_string(cell % 13 + 1);
}

QImage blank(int width, int height, qreal ratio) { return art::blankPicture(QSize(width, height), ratio); }

QPainterPath disc(QPointF origin)
{
    QPainterPath path;
    path.addEllipse(origin + QPointF(kCentre, kCentre), kRadius, kRadius);
    return path;
}

// The marker disc alone, black, made once for each ratio.
const QImage& discShape(qreal ratio)
{
    static std::map<int, QImage> made;
    static std::mutex guard;
    const std::scoped_lock lock(guard);
    QImage& shape = made[qRound(ratio * kMarkerSize)];
    if (shape.isNull()) {
        shape = blank(kMarkerSize, kMarkerSize, ratio);
        QPainter d(&shape);
        d.setRenderHint(QPainter::Antialiasing);
        d.setPen(Qt::NoPen);
        d.setBrush(Qt::black);
        d.drawPath(disc({0, 0}));
    }
    return shape;
}

// Paints a cell on an opaque ground, then cuts it to the marker disc, so that every marker picture
// has exactly the same alpha: the renderer takes a marker's shape from one picture and its colour
// from another.
QImage discCell(qreal ratio, const QColor& ground, const std::function<void(QPainter&)>& paint)
{
    QImage cell = blank(kMarkerSize, kMarkerSize, ratio);
    cell.fill(ground);
    QPainter p(&cell);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    const QImage& shape = discShape(ratio);
    // Drawn as a whole picture, so that the corners outside the disc are cleared as well.
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(0, 0, shape);
    return cell;
}

void placeCell(QImage& sheet, int index, const QImage& cell)
{
    QPainter p(&sheet);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(index * kMarkerSize, 0, cell);
}

// A glossy ball of colour base in the 20 x 20 cell at origin, lit from the upper left.
void paintBall(QPainter& p, QPointF origin, const QColor& base)
{
    const QPointF c = origin + QPointF(kCentre, kCentre);
    QRadialGradient body(c, kRadius, c + QPointF(-3.2, -3.6));
    body.setColorAt(0.0, base.lighter(165));
    body.setColorAt(0.35, base.lighter(112));
    body.setColorAt(0.75, base.darker(135));
    body.setColorAt(1.0, base.darker(230));
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawPath(disc(origin));
    // Light bounced back from the board onto the lower rim.
    QRadialGradient bounce(c + QPointF(1.5, 6.5), 5.5);
    bounce.setColorAt(0, QColor(255, 255, 255, 55));
    bounce.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(bounce);
    p.drawPath(disc(origin));
    // The specular highlight.
    QRadialGradient spot(c + QPointF(-3.4, -4.0), 3.4);
    spot.setColorAt(0, QColor(255, 255, 255, 235));
    spot.setColorAt(0.5, QColor(255, 255, 255, 110));
    spot.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(spot);
    p.drawEllipse(c + QPointF(-3.4, -4.0), 3.6, 3.0);
    // A thin dark rim keeps the ball apart from light maple and pearl.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 150), 0.8));
    p.drawEllipse(c, kRadius - 0.4, kRadius - 0.4);
}

// A bold condensed face, narrowed until the label fits inside the disc.
QFont labelFont(const QString& text)
{
    QFont f(QStringLiteral("DejaVu Sans Condensed"));
    f.setBold(true);
    f.setPixelSize(text.size() >= 3 ? 9 : (text.size() == 2 ? 10 : 12));
    f.setHintingPreference(QFont::PreferFullHinting);
    const double maxWidth = text.size() >= 3 ? 16.0 : 15.0;
    for (int stretch = 100; stretch >= 60; stretch -= 5) {
        f.setStretch(stretch);
        if (QFontMetricsF(f).horizontalAdvance(text) <= maxWidth)
            break;
    }
    return f;
}

// The label centred in the cell; a dark outline (drawn as offset copies, which stay crisp at this
// size) keeps it readable on light and dark discs.
void paintLabel(QPainter& p, QPointF origin, const QString& text, const QColor& ink, const QColor& outline)
{
    p.save();
    p.setFont(labelFont(text));
    const QRectF cell(origin.x(), origin.y() + 0.5, kMarkerSize, kMarkerSize);
    if (outline.alpha() > 0) {
        p.setPen(outline);
        for (const QPointF d : {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1)})
            p.drawText(cell.translated(d), Qt::AlignCenter, text);
    }
    p.setPen(ink);
    p.drawText(cell, Qt::AlignCenter, text);
    p.restore();
}

// The mask sheets: white letters on black discs; only the disc gives alpha.
QImage maskSheet(qreal ratio, int cells, const std::function<QString(int)>& label)
{
    QImage img = blank(cells * kMarkerSize, kMarkerSize, ratio);
    for (int i = 0; i < cells; ++i)
        placeCell(img, i, discCell(ratio, Qt::black, [&](QPainter& p) {
                      paintLabel(p, {0, 0}, label(i), Qt::white, Qt::transparent);
                  }));
    return img;
}

QColor noteColour(int pitchClass)
{
    // Around the colour wheel by semitone, C red.
    const float hue = static_cast<float>(pitchClass) / 12.0f;
    return QColor::fromHslF(hue, 0.62f, 0.40f);
}

QColor degreeColour(int cell)
{
    const int degree = cell % 13 + 1;
    const int step = (degree - 1) % 7; // 1, 2, 3 ... 7 and their compounds share a colour
    static const float hues[7] = {0.0f, 0.08f, 0.14f, 0.33f, 0.58f, 0.72f, 0.85f};
    float light = step == 2 ? 0.36f : 0.42f;
    float sat = 0.65f;
    if (cell / 13 == 1)
        light -= 0.09f; // flats darker
    if (cell / 13 == 2) {
        light += 0.06f;
        sat = 0.8f;
    } // sharps brighter
    if (degree > 7)
        sat -= 0.15f; // compound degrees a little paler
    return QColor::fromHslF(hues[step], sat, light);
}

// --- the high-contrast look: a flat light dot in a pale tint of the shaded colour, ringed dark so
// that it stands apart on light maple too, with letters in near black.
const QColor kHighContrastInk(0x14, 0x14, 0x14);
const QColor kHighContrastRim(0x20, 0x20, 0x20);
// The R of the root dot: a red dark enough to read at 7:1 on the light grey.
const QColor kHighContrastRootInk(0x70, 0x00, 0x00);

QColor lightDot(const QColor& base)
{
    const float hue = base.hslHueF();
    return hue < 0 ? QColor::fromHslF(0.0f, 0.0f, 0.84f)
                   : QColor::fromHslF(hue, std::min(base.hslSaturationF(), 0.7f), 0.84f);
}

void paintLightDot(QPainter& p, const QColor& base)
{
    p.setPen(Qt::NoPen);
    p.setBrush(lightDot(base));
    p.drawPath(disc({0, 0}));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kHighContrastRim, 1.4));
    p.drawEllipse(QPointF(kCentre, kCentre), kRadius - 0.7, kRadius - 0.7);
}

// A lettered dot in the look: a shaded ball with white letters, or a light dot with dark ones.
QImage letteredDot(qreal ratio, const QColor& colour, const QString& label, MarkerLook look)
{
    if (look == MarkerLook::HighContrast)
        return discCell(ratio, kHighContrastRim, [&](QPainter& p) {
            paintLightDot(p, colour);
            paintLabel(p, {0, 0}, label, kHighContrastInk, Qt::transparent);
        });
    return discCell(ratio, colour.darker(230), [&](QPainter& p) {
        paintBall(p, {0, 0}, colour);
        paintLabel(p, {0, 0}, label, Qt::white, QColor(0, 0, 0, 170));
    });
}

QImage shadedSheet(qreal ratio, int cells, const std::function<QString(int)>& label,
                   const std::function<QColor(int)>& colour, MarkerLook look)
{
    QImage img = blank(cells * kMarkerSize, kMarkerSize, ratio);
    for (int i = 0; i < cells; ++i)
        placeCell(img, i, letteredDot(ratio, colour(i), label(i), look));
    return img;
}

const QColor kGrey(132, 134, 140);

QImage greyBall(qreal ratio, MarkerLook look)
{
    if (look == MarkerLook::HighContrast)
        return discCell(ratio, kHighContrastRim, [](QPainter& p) { paintLightDot(p, kGrey); });
    return discCell(ratio, kGrey.darker(230), [](QPainter& p) { paintBall(p, {0, 0}, kGrey); });
}

QImage rootBall(qreal ratio, MarkerLook look)
{
    if (look == MarkerLook::HighContrast)
        return discCell(ratio, kHighContrastRim, [](QPainter& p) {
            paintLightDot(p, kGrey);
            paintLabel(p, {0, 0}, QStringLiteral("R"), kHighContrastRootInk, Qt::transparent);
        });
    return discCell(ratio, kGrey.darker(230), [](QPainter& p) {
        paintBall(p, {0, 0}, kGrey);
        paintLabel(p, {0, 0}, QStringLiteral("R"), QColor(200, 20, 24), QColor(255, 255, 255, 210));
    });
}

QImage redDisc(qreal ratio)
{
    const QColor red(214, 24, 24);
    return discCell(ratio, red.darker(230), [&](QPainter& p) { paintBall(p, {0, 0}, red); });
}

QImage buildItem(int item, qreal ratio, const std::function<QString(int)>& note, MarkerLook look = MarkerLook::Shaded)
{
    const auto degree = [](int i) { return QString::fromStdString(degreeLabel(i)); };
    switch (item) {
    case 2:
        return maskSheet(ratio, kNoteCells, note);
    case 3:
        return greyBall(ratio, look);
    case 4:
        return maskSheet(ratio, kDegreeCells, degree);
    case 5:
        return rootBall(ratio, look);
    case 6:
        return redDisc(ratio);
    case 7:
        return shadedSheet(
            ratio, kNoteCells, note, [](int i) { return noteColour(i % 12); }, look);
    case 8:
        return shadedSheet(ratio, kDegreeCells, degree, degreeColour, look);
    case 9:
        return greyBall(ratio, look);
    default:
        throw std::out_of_range("marker picture " + std::to_string(item) + " outside 2..9");
    }
}

// Piano keys lit from above; a pressed key sinks (its front lip shrinks) and glows amber.
QImage buildKey(int pair, bool pressed, qreal ratio)
{
    const bool black = isBlackKey(pair);
    const int w = black ? 13 : 18;
    const int h = black ? 67 : 109;
    QImage img = blank(w, h, ratio);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    if (!black) {
        const QColor face = pressed ? QColor(255, 178, 72) : QColor(250, 249, 244);
        QLinearGradient across(0, 0, w, 0);
        across.setColorAt(0, face.darker(112));
        across.setColorAt(0.2, face);
        across.setColorAt(0.8, face);
        across.setColorAt(1, face.darker(125));
        QPainterPath body;
        body.addRoundedRect(QRectF(0.5, -3, w - 1, h + 2.5), 2.5, 2.5);
        p.fillPath(body, across);
        // Shade under the black keys and the felt at the back.
        QLinearGradient down(0, 0, 0, h);
        down.setColorAt(0, QColor(0, 0, 0, 70));
        down.setColorAt(0.08, QColor(0, 0, 0, 0));
        down.setColorAt(pressed ? 0.9 : 0.88, QColor(0, 0, 0, 0));
        down.setColorAt(1, QColor(0, 0, 0, pressed ? 40 : 25));
        p.fillPath(body, down);
        // The front lip.
        const double lip = pressed ? 2.5 : 5.0;
        QLinearGradient lipShade(0, h - lip, 0, h);
        lipShade.setColorAt(0, face.darker(118));
        lipShade.setColorAt(1, face.darker(150));
        QPainterPath front;
        front.addRoundedRect(QRectF(0.5, h - lip, w - 1, lip - 0.5), 2.0, 2.0);
        p.fillPath(front, lipShade);
        p.setPen(QPen(QColor(60, 60, 60, 200), 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawPath(body);
    } else {
        const QColor face = pressed ? QColor(224, 118, 20) : QColor(26, 26, 30);
        QPainterPath body;
        body.addRoundedRect(QRectF(0, -3, w, h + 3), 2, 2);
        p.fillPath(body, face.darker(140));
        // The top of the key, narrower than its base: bevels on both sides and at the front.
        const double bevel = pressed ? 1.5 : 2.2;
        const double front = pressed ? 3.0 : 7.0;
        QLinearGradient topShade(0, 0, 0, h - front);
        topShade.setColorAt(0, face);
        topShade.setColorAt(0.85, pressed ? face.lighter(115) : QColor(58, 58, 64));
        topShade.setColorAt(1, pressed ? face.lighter(125) : QColor(72, 72, 78));
        QPainterPath top;
        top.addRoundedRect(QRectF(bevel, -2, w - 2 * bevel, h - front + 1), 1.5, 1.5);
        p.fillPath(top, topShade);
        QLinearGradient lip(0, h - front, 0, h);
        lip.setColorAt(0, pressed ? face.lighter(110) : QColor(84, 84, 90));
        lip.setColorAt(1, pressed ? face.darker(120) : QColor(32, 32, 36));
        p.fillRect(QRectF(bevel * 0.6, h - front + 0.5, w - bevel * 1.2, front - 1.5), lip);
        // A gloss stripe along the key.
        p.fillRect(QRectF(bevel + 1.2, 2, 1.6, h - front - 6), QColor(255, 255, 255, pressed ? 70 : 45));
    }
    return img;
}

// Picture i of a list at a ratio: made when first asked for (a start shows few of them), then kept.
// Returns a copy.
template <std::size_t N>
QImage pictureAt(std::size_t i, qreal ratio, const std::function<QImage(std::size_t, qreal)>& build)
{
    static std::map<int, std::array<QImage, N>> made;
    static std::mutex guard;
    const std::scoped_lock lock(guard);
    QImage& picture = made[qRound(ratio * kMarkerSize)][i];
    if (picture.isNull())
        picture = build(i, ratio);
    return picture.copy();
}

QString programNoteLabel(int i) { return QString::fromLatin1(kNoteLabels[static_cast<std::size_t>(i)]); }

QImage markerItem(int item, qreal ratio)
{
    return pictureAt<8>(static_cast<std::size_t>(item - 2), ratio, [](std::size_t i, qreal r) {
        return buildItem(static_cast<int>(i) + 2, r, programNoteLabel);
    });
}

// The pictures of another naming or look, made when first asked for and kept.
QImage namedPicture(int item, qreal ratio, NoteNaming naming, MarkerLook look)
{
    static std::map<std::tuple<int, int, int, int>, QImage> made;
    static std::mutex guard;
    const std::scoped_lock lock(guard);
    QImage& picture = made[{item, qRound(ratio * kMarkerSize), static_cast<int>(naming), static_cast<int>(look)}];
    if (picture.isNull())
        picture = buildItem(
            item, ratio,
            [naming](int i) {
                // The program's own sheets write their sharps "C#", as they always have.
                if (naming == NoteNaming::Program)
                    return programNoteLabel(i);
                const Note note = i < 12 ? Note(i + 1, Spelling::Sharp) : Note(i - 11, Spelling::Flat);
                return QString::fromStdString(writeNote(note, naming));
            },
            look);
    return picture.copy();
}

QImage keyItem(int pair, bool pressed, qreal ratio)
{
    return pictureAt<24>(static_cast<std::size_t>(pair * 2 + (pressed ? 1 : 0)), ratio,
                         [](std::size_t i, qreal r) { return buildKey(static_cast<int>(i / 2), i % 2 == 1, r); });
}

} // namespace

qreal markerRatio(qreal ratio)
{
    if (!(ratio >= kLeastPictureRatio && ratio <= kGreatestPictureRatio))
        throw std::out_of_range("picture ratio " + std::to_string(ratio) + " outside 0.5..8");
    return qRound(ratio * kMarkerSize) / qreal(kMarkerSize);
}

qreal screenPictureRatio(qreal screenRatio)
{
    return markerRatio(std::clamp(screenRatio, kLeastPictureRatio, kGreatestPictureRatio));
}

QImage markerPicture(int item, qreal ratio)
{
    if (item < 2 || item > 9)
        throw std::out_of_range("marker picture " + std::to_string(item) + " outside 2..9");
    return markerItem(item, markerRatio(ratio));
}

QImage markerPicture(int item, qreal ratio, NoteNaming naming)
{
    return markerPicture(item, ratio, naming, MarkerLook::Shaded);
}

QImage markerPicture(int item, qreal ratio, NoteNaming naming, MarkerLook look)
{
    const bool lettered = item == 2 || item == 7;
    const bool looked = look != MarkerLook::Shaded && item != 2 && item != 4 && item != 6;
    if (!looked && (naming == NoteNaming::Program || !lettered))
        return markerPicture(item, ratio);
    if (item < 2 || item > 9)
        throw std::out_of_range("marker picture " + std::to_string(item) + " outside 2..9");
    // Only the note sheets are lettered in a naming: the others are made once for every naming.
    return namedPicture(item, markerRatio(ratio), lettered ? naming : NoteNaming::Program,
                        looked ? look : MarkerLook::Shaded);
}

QColor fingerInk(bool root, MarkerLook look)
{
    if (look == MarkerLook::HighContrast)
        return root ? kHighContrastRootInk : kHighContrastInk;
    return root ? QColor(200, 0, 0) : QColor(Qt::black);
}

QImage keyPicture(int pair, bool pressed, qreal ratio)
{
    if (pair < 0 || pair > 11)
        throw std::out_of_range("key picture pair " + std::to_string(pair) + " outside 0..11");
    return keyItem(pair, pressed, markerRatio(ratio));
}

} // namespace fretlore

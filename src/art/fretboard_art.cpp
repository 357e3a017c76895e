#include "art/fretboard_art.h"

#include "art/board_drawing_key.h"
#include "art/board_texture.h"
#include "art/marker_art.h"
#include "art/picture_cache.h"
#include "fretboard/board_layout.h"

#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace fretlore {

namespace {

using art::Wood;
using board::BoardLayout;

enum class Inlay { None, DarkDots, PearlDots, Blocks, Diamonds, SharkFins };
enum class StringKind { Plain, Wound, Nylon, NylonWound };

struct BoardStyle {
    int layout; // stored geometry file whose numbers the picture follows
    Wood wood;
    Inlay inlay;
    bool bound; // binding along both edges
    QColor binding;
    QColor nut;
    Wood headstockWood;
    QColor headstockTint; // multiplies the headstock wood (black paint, a darker veneer)
    QColor body;          // the finish seen past the end of the fingerboard
    double fretWidth;
    std::array<double, 7> gauges; // string thickness by slot, pixels
    std::array<StringKind, 7> kinds;
    std::uint32_t seed;
    Wood neckWood;    // the neck under the fingerboard, seen along its lower side
    int bodyJoinFret; // an acoustic top beside the board from this fret on (0: none)
};

constexpr auto P = StringKind::Plain;
constexpr auto W = StringKind::Wound;
constexpr auto N = StringKind::Nylon;
constexpr auto NW = StringKind::NylonWound;

const std::array<BoardStyle, 9>& styles()
{
    static const std::array<BoardStyle, 9> s{{
        // Fender light: one-piece maple neck, black dots, vintage bone nut.
        {0,
         Wood::Maple,
         Inlay::DarkDots,
         false,
         {},
         {236, 226, 196},
         Wood::Maple,
         {255, 255, 255},
         {236, 232, 222},
         2.3,
         {1.3, 1.6, 2.0, 2.5, 3.0, 3.5, 0},
         {P, P, P, W, W, W, P},
         11,
         Wood::Maple,
         0},
        // Fender dark: rosewood board on a maple neck, clay dots.
        {0,
         Wood::Rosewood,
         Inlay::PearlDots,
         false,
         {},
         {238, 230, 206},
         Wood::Maple,
         {255, 246, 230},
         {110, 48, 28},
         2.3,
         {1.3, 1.6, 2.0, 2.5, 3.0, 3.5, 0},
         {P, P, P, W, W, W, P},
         23,
         Wood::Maple,
         0},
        // Gibson: dark rosewood, pearloid blocks, cream binding, black headstock.
        {1,
         Wood::DarkRosewood,
         Inlay::Blocks,
         true,
         {236, 222, 186},
         {232, 220, 186},
         Wood::Ebony,
         {120, 120, 120},
         {128, 22, 26},
         2.6,
         {1.3, 1.6, 2.1, 2.6, 3.1, 3.6, 0},
         {P, P, W, W, W, W, P},
         37,
         Wood::Mahogany,
         0},
        // Country: ebony, abalone diamonds, white binding, butterscotch body.
        {1,
         Wood::Ebony,
         Inlay::Diamonds,
         true,
         {246, 244, 236},
         {228, 210, 150},
         Wood::Ebony,
         {160, 160, 160},
         {214, 158, 70},
         2.4,
         {1.3, 1.6, 2.1, 2.6, 3.1, 3.6, 0},
         {P, P, W, W, W, W, P},
         41,
         Wood::Mahogany,
         0},
        // Nylon: a wide flat rosewood board, no inlays, three nylon trebles and three wound basses.
        {2,
         Wood::DarkRosewood,
         Inlay::None,
         false,
         {},
         {240, 234, 214},
         Wood::DarkRosewood,
         {255, 255, 255},
         {226, 196, 144},
         2.2,
         {2.0, 2.3, 2.8, 2.5, 2.9, 3.3, 0},
         {N, N, N, NW, NW, NW, P},
         53,
         Wood::Mahogany,
         12},
        // 24 frets: dark rosewood, pearl shark fins, jumbo frets, black nut.
        {3,
         Wood::DarkRosewood,
         Inlay::SharkFins,
         false,
         {},
         {40, 40, 42},
         Wood::Ebony,
         {90, 90, 90},
         {24, 24, 28},
         2.8,
         {1.3, 1.5, 1.9, 2.4, 2.9, 3.4, 0},
         {P, P, P, W, W, W, P},
         67,
         Wood::Maple,
         0},
        // Bass: rosewood, pearl dots, four heavy round-wound strings.
        {4,
         Wood::Rosewood,
         Inlay::PearlDots,
         false,
         {},
         {236, 228, 204},
         Wood::Maple,
         {255, 244, 226},
         {58, 30, 20},
         2.6,
         {0, 0, 3.8, 4.6, 5.4, 6.2, 0},
         {P, P, W, W, W, W, W},
         79,
         Wood::Maple,
         0},
        // Bass 5 strings: roasted maple, black dots, five strings down to a low B.
        {5,
         Wood::RoastedMaple,
         Inlay::DarkDots,
         false,
         {},
         {238, 232, 214},
         Wood::RoastedMaple,
         {255, 255, 255},
         {196, 164, 112},
         2.6,
         {0, 0, 3.4, 4.1, 4.8, 5.5, 6.3},
         {P, P, W, W, W, W, W},
         83,
         Wood::RoastedMaple,
         0},
        // Guitar 7 strings: ebony, pearl dots, a low B string.
        {6,
         Wood::Ebony,
         Inlay::PearlDots,
         false,
         {},
         {236, 230, 210},
         Wood::Ebony,
         {110, 110, 110},
         {30, 30, 34},
         2.6,
         {1.3, 1.5, 1.9, 2.4, 2.9, 3.4, 3.9},
         {P, P, P, W, W, W, W},
         97,
         Wood::Maple,
         0},
    }};
    return s;
}

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

QRgb scaleRgb(const QColor& c, double f)
{
    return qRgb(std::clamp(static_cast<int>(c.red() * f), 0, 255), std::clamp(static_cast<int>(c.green() * f), 0, 255),
                std::clamp(static_cast<int>(c.blue() * f), 0, 255));
}

// Blends an opaque colour into an opaque pixel with coverage a.
void blendPixel(QImage& img, int x, int y, double r, double g, double b, double a)
{
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height() || a <= 0)
        return;
    auto* px = reinterpret_cast<QRgb*>(img.scanLine(y)) + x;
    a = clamp01(a);
    const QRgb d = *px;
    *px = qRgb(static_cast<int>(qRed(d) + (r - qRed(d)) * a), static_cast<int>(qGreen(d) + (g - qGreen(d)) * a),
               static_cast<int>(qBlue(d) + (b - qBlue(d)) * a));
}

// Background, headstock, fingerboard wood with its light shading, the side of the neck, and the
// body past the board (or beside it, for an acoustic top).
void paintWood(QImage& img, const BoardLayout& l, const BoardStyle& s, double ratio)
{
    const double nutMid = (l.nutLeft + l.nutRight) / 2;
    const QColor tint = s.headstockTint;
    const bool paintedHead = tint.red() < 200;
    const double join = s.bodyJoinFret > 0 ? board::wireX(l, s.bodyJoinFret) + 4 : 1e9;
    constexpr double kSide = 3.0; // visible side of the neck below the board
    // Every device pixel is shaded at its centre in logical pixels; edges blend over one device pixel.
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const double px = (x + 0.5) / ratio;
            const double py = (y + 0.5) / ratio;
            // Dark surroundings, a little lighter towards the middle, as under a stage light.
            const double glow = 1.0 - std::abs(py - 65) / 90.0;
            QRgb c = qRgb(static_cast<int>(10 + 10 * glow), static_cast<int>(10 + 9 * glow),
                          static_cast<int>(12 + 9 * glow));
            if (px >= join) {
                // The acoustic top, its edge bound in light wood where the neck meets the body.
                const QColor top = art::woodColour(Wood::Cedar, px, py * 1.5, s.seed + 61);
                double shade = 0.9;
                if (px < join + 2.5)
                    shade = px < join + 1.2 ? 0.35 : 1.5;
                c = scaleRgb(top, shade);
            }
            if (px >= l.boardEnd) {
                // The guitar body: its finish, with a soft edge shadow near the fingerboard.
                const double grain = art::fractalNoise(px * 0.05, py * 0.2, s.seed + 5, 2);
                const double shade = 0.82 + 0.18 * grain - 0.35 * std::exp(-(px - l.boardEnd) / 3.0);
                line[x] = scaleRgb(s.body, shade);
                continue;
            }
            double top = board::boardTop(l, px);
            double bottom = board::boardBottom(l, px);
            const bool head = px < nutMid;
            if (head) {
                // The headstock flares out beyond the nut.
                const double flare = 5.0 * (1.0 - px / nutMid);
                top -= 2 + flare;
                bottom += 2 + flare;
            }
            if (py < top - 1 / ratio || py > bottom + kSide + 1 / ratio) {
                // Soft shadow of the neck on the surroundings.
                const double d = py < top ? top - py : py - bottom - kSide;
                const double shadow = py > bottom ? 0.6 * std::exp(-d / 4.0) : 0.15 * std::exp(-d / 2.0);
                line[x] = scaleRgb(QColor(c), 1.0 - shadow);
                continue;
            }
            if (py > bottom && !head) {
                // The side of the neck, turned away from the light.
                const QColor side = art::woodColour(s.neckWood, px * 1.7, py * 0.3, s.seed + 71);
                const double u = (py - bottom) / kSide;
                const QRgb w = scaleRgb(side, 0.72 - 0.3 * u);
                const double cover = clamp01((bottom + kSide + 0.5 / ratio - py) * ratio);
                line[x] = qRgb(static_cast<int>(qRed(c) + (qRed(w) - qRed(c)) * cover),
                               static_cast<int>(qGreen(c) + (qGreen(w) - qGreen(c)) * cover),
                               static_cast<int>(qBlue(c) + (qBlue(w) - qBlue(c)) * cover));
                continue;
            }
            const double t = (py - top) / (bottom - top); // 0 at the upper edge, 1 at the lower
            QColor wood = head ? art::woodColour(s.headstockWood, px * 1.3 + 400, py, s.seed + 1)
                               : art::woodColour(s.wood, px, py, s.seed);
            if (head)
                wood = QColor(wood.red() * tint.red() / 255, wood.green() * tint.green() / 255,
                              wood.blue() * tint.blue() / 255);
            // A slightly rounded board lit from above: brighter upper half, a lacquer sheen, a lit
            // upper edge and a darker lower one.
            double shade = 1.04 - 0.16 * t;
            shade += (head && paintedHead ? 0.25 : 0.07) * std::exp(-std::pow((t - 0.28) / 0.13, 2));
            const double fromTop = py - top;
            const double fromBottom = bottom - py;
            if (fromTop < 1.5)
                shade *= 1.35;
            else if (fromTop < 2.5)
                shade *= 1.12;
            if (fromBottom < 2.0)
                shade *= 0.7 + 0.15 * std::max(0.0, fromBottom);
            const QRgb w = head && paintedHead && fromTop < 1.5
                               ? qRgb(110, 110, 112) // the lacquered edge of a painted headstock
                               : scaleRgb(wood, shade);
            double cover = 1.0;
            if (py < top)
                cover = 1.0 - (top - py) * ratio;
            if (py > bottom)
                cover = 1.0 - (py - bottom) * ratio;
            cover = clamp01(cover);
            line[x] = qRgb(static_cast<int>(qRed(c) + (qRed(w) - qRed(c)) * cover),
                           static_cast<int>(qGreen(c) + (qGreen(w) - qGreen(c)) * cover),
                           static_cast<int>(qBlue(c) + (qBlue(w) - qBlue(c)) * cover));
        }
    }
}

QPainterPath edgeBand(const BoardLayout& l, double from, double to, bool upper, double width)
{
    QPainterPath path;
    const auto edge = [&](double x) { return upper ? board::boardTop(l, x) : board::boardBottom(l, x); };
    const double inward = upper ? width : -width;
    path.moveTo(from, edge(from));
    path.lineTo(to, edge(to));
    path.lineTo(to, edge(to) + inward);
    path.lineTo(from, edge(from) + inward);
    path.closeSubpath();
    return path;
}

void paintBinding(QPainter& p, const BoardLayout& l, const BoardStyle& s)
{
    if (!s.bound)
        return;
    const double from = l.nutRight;
    const double to = l.boardEnd;
    for (bool upper : {true, false}) {
        QPainterPath band = edgeBand(l, from, to, upper, 3.2);
        const double y0 = upper ? board::boardTop(l, from) : board::boardBottom(l, from) - 3.2;
        QLinearGradient g(0, y0, 0, y0 + 3.2);
        g.setColorAt(0, s.binding.darker(upper ? 105 : 130));
        g.setColorAt(0.5, s.binding.lighter(104));
        g.setColorAt(1, s.binding.darker(upper ? 125 : 105));
        p.fillPath(band, g);
        // The thin black purfling line between binding and board.
        QPainterPath purfling = edgeBand(l, from, to, upper, 3.2);
        purfling = edgeBand(l, from, to, upper, 4.0).subtracted(band);
        p.fillPath(purfling, QColor(20, 16, 14, 200));
    }
}

void paintInlayPiece(QPainter& p, const QPainterPath& shape, const BoardStyle& s, const QBrush& pearl,
                     const QBrush& abalone)
{
    const QRectF r = shape.boundingRect();
    p.save();
    // Inlays are set flush; a faint dark ring where the wood was routed.
    p.setPen(QPen(QColor(0, 0, 0, 110), 0.9));
    switch (s.inlay) {
    case Inlay::DarkDots: {
        QRadialGradient g(r.center() + QPointF(-r.width() * 0.15, -r.height() * 0.2), r.width() * 0.7);
        g.setColorAt(0, QColor(70, 56, 48));
        g.setColorAt(0.5, QColor(30, 24, 21));
        g.setColorAt(1, QColor(14, 11, 10));
        p.setBrush(g);
        p.drawPath(shape);
        break;
    }
    case Inlay::Diamonds:
        p.setBrush(abalone);
        p.drawPath(shape);
        break;
    default:
        p.setBrush(pearl);
        p.drawPath(shape);
        break;
    }
    // Lacquer over the inlay: light from above.
    QLinearGradient gloss(0, r.top(), 0, r.bottom());
    gloss.setColorAt(0, QColor(255, 255, 255, 70));
    gloss.setColorAt(0.45, QColor(255, 255, 255, 0));
    gloss.setColorAt(1, QColor(0, 0, 0, 50));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    p.drawPath(shape);
    p.restore();
}

// Each separate piece of an inlay gets its own shading.
void paintInlayShape(QPainter& p, const QPainterPath& shape, const BoardStyle& s, const QBrush& pearl,
                     const QBrush& abalone)
{
    for (const QPolygonF& polygon : shape.toFillPolygons()) {
        QPainterPath piece;
        piece.addPolygon(polygon);
        piece.closeSubpath();
        paintInlayPiece(p, piece, s, pearl, abalone);
    }
}

void paintInlays(QPainter& p, const BoardLayout& l, const BoardStyle& s, double ratio)
{
    if (s.inlay == Inlay::None)
        return;
    std::vector<QPainterPath> shapes;
    const bool bassBoard = l.firstString > 1;
    for (int fret : {3, 5, 7, 9, 12, 15, 17, 19, 21, 24}) {
        if (fret > l.frets)
            continue;
        const bool dbl = fret == 12 || fret == 24;
        const double x0 = board::wireX(l, fret - 1);
        const double x1 = board::wireX(l, fret);
        const double cx = (x0 + x1) / 2;
        const double spacing = x1 - x0;
        const double top = board::boardTop(l, cx);
        const double bottom = board::boardBottom(l, cx);
        const double mid = (top + bottom) / 2;
        // Heights between the strings: index 0 is the highest string, count - 1 the lowest.
        const int count = l.lastString - l.firstString + 1;
        const double yFirst = board::stringY(l, l.firstString, cx);
        const double yLast = board::stringY(l, l.lastString, cx);
        const auto between = [&](double index) { return yFirst + (yLast - yFirst) * index / (count - 1); };
        const auto half = [](double index) { return std::floor(index) + 0.5; };
        double single = (count - 1) / 2.0;
        // With an odd number of strings a centred dot would hide under the middle string.
        if (count % 2 == 1)
            single -= 0.5;
        const double singleY = s.inlay == Inlay::PearlDots || s.inlay == Inlay::DarkDots ? between(single) : mid;
        const double upperY = between(half((count - 1) * 0.25 - 0.01));
        const double lowerY = between(half((count - 1) * 0.75 + 0.01));
        QPainterPath shape;
        switch (s.inlay) {
        case Inlay::DarkDots:
        case Inlay::PearlDots: {
            const double r = std::min(bassBoard ? 6.0 : 5.2, spacing * 0.34);
            if (dbl) {
                shape.addEllipse(QPointF(cx, upperY), r, r);
                shape.addEllipse(QPointF(cx, lowerY), r, r);
            } else {
                shape.addEllipse(QPointF(cx, singleY), r, r);
            }
            break;
        }
        case Inlay::Blocks: {
            const double w = spacing * 0.64;
            const double h = (bottom - top) * 0.74;
            // Trapezoid-free plain blocks, split at the twelfth fret by a thin line of wood.
            shape.addRoundedRect(QRectF(cx - w / 2, mid - h / 2, w, h), 1.2, 1.2);
            if (dbl) {
                QPainterPath split;
                split.addRect(QRectF(cx - w / 2 - 1, mid - 0.9, w + 2, 1.8));
                shape = shape.subtracted(split);
            }
            break;
        }
        case Inlay::Diamonds: {
            const double w = std::min(spacing * 0.62, 30.0);
            const double h = (bottom - top) * (dbl ? 0.3 : 0.5);
            const auto diamond = [&](double cy) {
                QPolygonF poly{QPointF(cx - w / 2, cy), QPointF(cx, cy - h / 2), QPointF(cx + w / 2, cy),
                               QPointF(cx, cy + h / 2)};
                shape.addPolygon(poly);
                shape.closeSubpath();
            };
            if (dbl) {
                diamond(upperY);
                diamond(lowerY);
            } else {
                diamond(mid);
            }
            break;
        }
        case Inlay::SharkFins: {
            // Saw-tooth fins rising from the bass edge towards the treble side, the tall edge at
            // the fret nearer the body.
            const double left = x0 + spacing * 0.16;
            const double right = x1 - spacing * 0.16;
            const double base = bottom - (bottom - top) * 0.12;
            const double peak = top + (bottom - top) * (dbl ? 0.1 : 0.22);
            QPolygonF poly{QPointF(left, base), QPointF(right, base), QPointF(right, peak)};
            shape.addPolygon(poly);
            shape.closeSubpath();
            if (dbl) {
                QPainterPath cut;
                cut.addRect(QRectF(left - 1, mid - 1, right - left + 2, 2));
                shape = shape.subtracted(cut);
            }
            break;
        }
        case Inlay::None:
            break;
        }
        shapes.push_back(shape);
    }
    // The textures are made only under the inlays (and their antialiased rims).
    // They are made at the picture's own resolution: the brush maps them back to logical pixels.
    const QTransform toDevice = QTransform::fromScale(ratio, ratio);
    QRegion under;
    for (const QPainterPath& shape : shapes)
        under += toDevice.mapRect(shape.boundingRect()).toAlignedRect().adjusted(-1, -1, 1, 1);
    const int width = qCeil(board::kPictureWidth * ratio);
    const int height = qCeil(board::kPictureHeight * ratio);
    QBrush pearl;
    QBrush abalone;
    if (s.inlay == Inlay::Diamonds)
        abalone = QBrush(art::abaloneTexture(width, height, s.seed + 13, under, ratio));
    else if (s.inlay != Inlay::DarkDots)
        pearl = QBrush(art::pearlTexture(width, height, s.seed + 9, under, ratio));
    if (ratio != 1) {
        pearl.setTransform(toDevice.inverted());
        abalone.setTransform(toDevice.inverted());
    }
    for (const QPainterPath& shape : shapes)
        paintInlayShape(p, shape, s, pearl, abalone);
}

void paintFrets(QPainter& p, const BoardLayout& l, const BoardStyle& s)
{
    const double w = s.fretWidth;
    for (int fret = 1; fret <= l.frets; ++fret) {
        const double x = board::wireX(l, fret);
        double top = board::boardTop(l, x);
        double bottom = board::boardBottom(l, x);
        if (s.bound) {
            top += 3.6;
            bottom -= 3.6;
        } else {
            top += 0.4;
            bottom -= 0.4;
        }
        // Shadow thrown towards the body.
        QLinearGradient shadow(x + w / 2, 0, x + w / 2 + 3, 0);
        shadow.setColorAt(0, QColor(0, 0, 0, 120));
        shadow.setColorAt(1, QColor(0, 0, 0, 0));
        p.fillRect(QRectF(x + w / 2 - 0.5, top + 1, 3.5, bottom - top - 1), shadow);
        // The crowned nickel-silver wire.
        QLinearGradient metal(x - w / 2, 0, x + w / 2, 0);
        metal.setColorAt(0, QColor(112, 112, 110));
        metal.setColorAt(0.35, QColor(246, 246, 240));
        metal.setColorAt(0.55, QColor(210, 210, 206));
        metal.setColorAt(1, QColor(86, 86, 88));
        QPainterPath wire;
        wire.addRoundedRect(QRectF(x - w / 2, top, w, bottom - top), w / 2, w / 2);
        p.fillPath(wire, metal);
        // Where the wire meets each edge it catches the light.
        p.fillRect(QRectF(x - w / 2 + 0.4, top + 0.3, w - 0.8, 1.2), QColor(255, 255, 255, 90));
    }
}

void paintNut(QPainter& p, const BoardLayout& l, const BoardStyle& s)
{
    const double x = l.nutLeft;
    const double w = l.nutRight - l.nutLeft;
    const double mid = (l.nutLeft + l.nutRight) / 2;
    const double top = board::boardTop(l, mid) - 1.5;
    const double bottom = board::boardBottom(l, mid) + 1.5;
    QLinearGradient g(x, 0, x + w, 0);
    g.setColorAt(0, s.nut.darker(150));
    g.setColorAt(0.25, s.nut.lighter(108));
    g.setColorAt(0.6, s.nut);
    g.setColorAt(1, s.nut.darker(135));
    QPainterPath nut;
    nut.addRoundedRect(QRectF(x, top, w, bottom - top), 1.5, 1.5);
    p.fillPath(nut, g);
    p.setPen(QPen(QColor(0, 0, 0, 120), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawPath(nut);
    // The slots the strings rest in.
    p.setPen(Qt::NoPen);
    for (int slot = l.firstString; slot <= l.lastString; ++slot) {
        const double gauge = s.gauges[static_cast<std::size_t>(slot - 1)];
        const double y = board::stringY(l, slot, mid);
        p.setBrush(QColor(60, 48, 36, 150));
        p.drawRoundedRect(QRectF(x + 0.5, y - gauge / 2 - 0.9, w - 1, gauge + 1.8), 0.8, 0.8);
    }
    // The nut's shadow on the first fret's wood.
    QLinearGradient shadow(x + w, 0, x + w + 4, 0);
    shadow.setColorAt(0, QColor(0, 0, 0, 110));
    shadow.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(x + w, board::boardTop(l, x + w), 4, board::boardBottom(l, x + w) - board::boardTop(l, x + w)),
               shadow);
}

struct StringLook {
    double r, g, b; // base colour
    double alpha;   // nylon lets some wood show through
    bool wound;
};

StringLook stringLook(StringKind kind)
{
    switch (kind) {
    case StringKind::Plain:
        return {214, 216, 222, 1.0, false};
    case StringKind::Wound:
        return {206, 196, 174, 1.0, true};
    case StringKind::Nylon:
        return {238, 230, 210, 0.9, false};
    case StringKind::NylonWound:
        return {218, 218, 226, 1.0, true};
    }
    return {200, 200, 200, 1.0, false};
}

// Brightness across a round string lit from above: v = 0 at its upper edge, 1 at its lower edge.
double cylinderLight(double v)
{
    const double n = std::sqrt(std::max(0.0, 1 - (2 * v - 1) * (2 * v - 1)));
    const double highlight = std::exp(-std::pow((v - 0.3) / 0.12, 2));
    return 0.42 + 0.5 * n * (1.1 - 0.6 * v) + 0.5 * highlight - 0.18 * v * v;
}

void paintStrings(QImage& img, const BoardLayout& l, const BoardStyle& s, double ratio)
{
    for (int slot = l.firstString; slot <= l.lastString; ++slot) {
        const double gauge = s.gauges[static_cast<std::size_t>(slot - 1)];
        const StringLook look = stringLook(s.kinds[static_cast<std::size_t>(slot - 1)]);
        const double pitch = std::max(1.7, gauge * 0.5); // winding pitch
        const double halfWidth = std::max(gauge, 1.0) / 2;
        const double strength = std::min(gauge, 1.0);
        // Columns and rows are device pixels; the string's course and size are in logical pixels,
        // taken to device pixels where they meet the rows.
        const double half = halfWidth * ratio;
        for (int x = 0; x < img.width(); ++x) {
            const double cx = (x + 0.5) / ratio;
            const double y = board::stringY(l, slot, cx) * ratio;
            // Shadow on the board, below and a little behind the string.
            const double sy = (board::stringY(l, slot, cx) + gauge * 0.45 + 1.8) * ratio;
            const double sr = (gauge * 0.5 + 1.8) * ratio;
            for (int py = static_cast<int>(sy - sr - 1); py <= static_cast<int>(sy + sr + 1); ++py) {
                const double d = std::abs(py + 0.5 - sy) / sr;
                if (d < 1)
                    blendPixel(img, x, py, 0, 0, 0, 0.5 * (1 - d * d));
            }
            for (int py = static_cast<int>(std::floor(y - half - 1)); py <= static_cast<int>(y + half + 1); ++py) {
                const double cover = std::min<double>(py + 1, y + half) - std::max<double>(py, y - half);
                if (cover <= 0)
                    continue;
                const double v = clamp01((py + 0.5 - (y - half)) / (2 * half));
                // Thin strings are only a pixel or two wide: shade them flat and bright, or they
                // would vanish into the wood.
                const double flat = clamp01(2.2 - gauge);
                double light = cylinderLight(v) * (1 - flat) + 1.1 * flat;
                if (look.wound) {
                    // The winding: slanted grooves between the turns of wire.
                    const double phase = (cx + (v - 0.5) * gauge * 0.8) / pitch;
                    const double groove = std::pow(0.5 + 0.5 * std::cos(phase * 6.283185307), 3.0);
                    light *= 1.0 - 0.45 * groove * std::min(1.0, gauge / 2.5);
                }
                blendPixel(img, x, py, std::min(255.0, look.r * light), std::min(255.0, look.g * light),
                           std::min(255.0, look.b * light), cover * strength * look.alpha);
            }
        }
    }
}

QImage paintBoard(int picture, double ratio)
{
    const BoardStyle& s = styles()[static_cast<std::size_t>(picture)];
    const BoardLayout& l = board::boardLayout(s.layout);
    QImage img(qCeil(board::kPictureWidth * ratio), qCeil(board::kPictureHeight * ratio),
               QImage::Format_ARGB32_Premultiplied);
    paintWood(img, l, s, ratio);
    img.setDevicePixelRatio(ratio);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        paintBinding(p, l, s);
        paintInlays(p, l, s, ratio);
        paintFrets(p, l, s);
        paintNut(p, l, s);
        // The end of the fingerboard.
        const double end = l.boardEnd;
        p.fillRect(
            QRectF(end - 0.5, board::boardTop(l, end), 1.2, board::boardBottom(l, end) - board::boardTop(l, end)),
            QColor(0, 0, 0, 140));
    }
    paintStrings(img, l, s, ratio);
    return img;
}

// "fretboard-3" at ratio 1, "fretboard-3@2x" or "fretboard-3@1.25x" at others.
QString cacheStem(int picture, double ratio)
{
    if (ratio == 1)
        return QStringLiteral("fretboard-%1").arg(picture);
    return QStringLiteral("fretboard-%1@%2x").arg(picture).arg(ratio);
}

const QImage& boardPicture(int picture, double ratio)
{
    // Drawn (or read from the cache) on first use: a start shows only the board of its type, at the
    // ratio of its screen.
    static std::map<std::pair<int, int>, QImage> pictures;
    static std::mutex guard;
    const std::scoped_lock lock(guard);
    QImage& p = pictures[{picture, qRound(ratio * kMarkerSize)}];
    if (p.isNull()) {
        const QSize size(qCeil(kBoardWidth * ratio), qCeil(kBoardHeight * ratio));
        if (picture == kBoardPictures - 1) {
            p = QImage(size, QImage::Format_ARGB32_Premultiplied);
            p.fill(Qt::transparent);
        } else {
            const QString folder = art::pictureCacheFolder();
            const QString stem = cacheStem(picture, ratio);
            const QString name = QStringLiteral("%1.%2.png").arg(stem, QLatin1String(FRETLORE_BOARD_DRAWING_KEY));
            p = art::cachedPicture(folder, name, size, [&] {
                // Drawn afresh: what an earlier version left for this board will never be read again.
                if (!folder.isEmpty()) {
                    QDir dir(folder);
                    for (const QString& old : dir.entryList({stem + QStringLiteral(".*.png")}, QDir::Files))
                        if (old != name)
                            dir.remove(old);
                }
                return paintBoard(picture, ratio);
            });
        }
        p.setDevicePixelRatio(ratio);
    }
    return p;
}

void checkPicture(int picture)
{
    if (picture < 0 || picture >= kBoardPictures)
        throw std::out_of_range("board picture outside 0..9");
}

} // namespace

QImage fretboardStrip()
{
    QImage strip(kBoardWidth, kBoardHeight * kBoardPictures, QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (int t = 0; t < kBoardPictures; ++t)
        p.drawImage(0, t * kBoardHeight, boardPicture(t, 1));
    return strip;
}

QImage fretboardPicture(int picture, qreal ratio)
{
    checkPicture(picture);
    return boardPicture(picture, markerRatio(ratio));
}

QImage drawFretboardPicture(int picture, qreal ratio)
{
    checkPicture(picture);
    ratio = markerRatio(ratio);
    if (picture == kBoardPictures - 1)
        return boardPicture(picture, ratio).copy();
    return paintBoard(picture, ratio);
}

} // namespace fretlore

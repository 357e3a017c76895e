/*
 * Holds the seven fixed layouts, indexed by stored file number, and derives every geometry record
 * from them. wireX places fret wires, and stringY and hitCentreY blend between the outer string
 * lines and hit lines according to the slot. geometryRecord combines these into a marker corner
 * and a hit rectangle in rounded pixels. buildGeometry walks slots 1..lastFilledSlot and frets
 * 0..frets of one layout. Slots without a string fall back to their spare band, and a slot with
 * neither throws std::out_of_range.
 */
#include "fretboard/board_layout.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace fretlore::board {

namespace {

// A spareSlotY entry equal to this marks a slot with no band; spareY compares against it exactly
// and throws.
constexpr double kNoSpare = -1;

// The Fender numbers are fitted to the board that the left-handed and fret-number rules of the
// Options page were checked against: slot 1 fret 1 at (47, 20), fret 12 at (524, 15), fret 22 at
// (753, 13). Change them only together with the geometry test.
constexpr std::array<BoardLayout, 7> kLayouts{{
    // fender.dat
    {"fender.dat",
     22,
     1,
     6,
     6,
     22,
     29,
     5,
     24.972169636441677,
     1064.9047494001168,
     0.036,
     0.555,
     -0.75,
     1.0,
     12,
     {30.2386, 22.7},
     {99.7614, 107.3},
     {32.439, 20.810},
     {97.6, 105.6},
     {kNoSpare, kNoSpare, kNoSpare, kNoSpare, kNoSpare, kNoSpare, kNoSpare},
     8.0,
     781},
    // gibson.dat
    {"gibson.dat",
     22,
     1,
     6,
     6,
     24,
     31,
     7,
     27.5,
     1054.4,
     0.03,
     0.5,
     0.0,
     1.0,
     12,
     {31.5, 24.5},
     {99.0, 106.5},
     {31.5, 24.5},
     {99.0, 106.5},
     {kNoSpare, kNoSpare, kNoSpare, kNoSpare, kNoSpare, kNoSpare, kNoSpare},
     9.0,
     780},
    // nylon.dat: a wide, flat classical board with nineteen frets
    {"nylon.dat",
     19,
     1,
     6,
     6,
     20,
     28,
     3,
     24.0,
     1145.1,
     0.03,
     0.5,
     0.0,
     1.0,
     12,
     {27.0, 20.5},
     {103.0, 109.5},
     {27.0, 20.5},
     {103.0, 109.5},
     {kNoSpare, kNoSpare, kNoSpare, kNoSpare, kNoSpare, kNoSpare, kNoSpare},
     7.0,
     784},
    // 24.dat: six strings, twenty-four frets; slot 7 along the bottom edge
    {"24.dat",
     24,
     1,
     6,
     7,
     21,
     27,
     4,
     23.5,
     1025.9,
     0.03,
     0.5,
     0.0,
     1.0,
     12,
     {30.0, 23.0},
     {100.0, 107.0},
     {30.0, 23.0},
     {100.0, 107.0},
     {kNoSpare, kNoSpare, kNoSpare, kNoSpare, kNoSpare, kNoSpare, 123.0},
     8.0,
     785},
    // bass.dat: four strings on slots 3..6; slots 1 and 2 along the top edge
    {"bass.dat",
     22,
     3,
     6,
     6,
     22,
     30,
     5,
     26.0,
     1056.5,
     0.03,
     0.5,
     0.0,
     1.0,
     14,
     {36.0, 30.0},
     {100.0, 106.0},
     {36.0, 30.0},
     {100.0, 106.0},
     {6.0, 18.0, kNoSpare, kNoSpare, kNoSpare, kNoSpare, kNoSpare},
     10.0,
     780},
    // bass5.dat: five strings on slots 3..7; slots 1 and 2 along the top edge
    {"bass5.dat",
     22,
     3,
     7,
     7,
     22,
     30,
     5,
     26.0,
     1056.5,
     0.03,
     0.5,
     0.0,
     1.0,
     14,
     {33.0, 28.0},
     {103.0, 108.0},
     {33.0, 28.0},
     {103.0, 108.0},
     {6.0, 18.0, kNoSpare, kNoSpare, kNoSpare, kNoSpare, kNoSpare},
     9.0,
     780},
    // 7.dat: seven strings, twenty-four frets
    {"7.dat",
     24,
     1,
     7,
     7,
     21,
     27,
     4,
     23.5,
     1025.9,
     0.03,
     0.5,
     0.0,
     1.0,
     12,
     {28.0, 21.5},
     {104.0, 111.0},
     {28.0, 21.5},
     {104.0, 111.0},
     {kNoSpare, kNoSpare, kNoSpare, kNoSpare, kNoSpare, kNoSpare, kNoSpare},
     7.0,
     785},
}};

// Rounds halves upward: 12.5 becomes 13 and -0.5 becomes 0, where a plain cast would truncate
// toward zero.
int roundPixel(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// Where slot lies between the first and last string, 0..1.
double stringFraction(const BoardLayout& l, int slot)
{
    // Example: the bass layout has strings on slots 3..6, so slot 5 gives (5 - 3) / 3 = 0.667.
    return static_cast<double>(slot - l.firstString) / (l.lastString - l.firstString);
}

bool hasString(const BoardLayout& l, int slot) { return slot >= l.firstString && slot <= l.lastString; }

void checkSlot(int slot)
{
    if (slot < 1 || slot > kGeometrySlots)
        throw std::out_of_range("slot " + std::to_string(slot) + " outside 1..7");
}

double spareY(const BoardLayout& l, int slot)
{
    const double y = l.spareSlotY[static_cast<std::size_t>(slot - 1)];
    if (y == kNoSpare)
        throw std::out_of_range("slot " + std::to_string(slot) + " has no place on " + std::string(l.geometryFile));
    return y;
}

} // namespace

const BoardLayout& boardLayout(int storedFile)
{
    if (storedFile < 0 || storedFile >= static_cast<int>(kLayouts.size()))
        throw std::out_of_range("board layout " + std::to_string(storedFile) + " outside 0..6");
    return kLayouts[static_cast<std::size_t>(storedFile)];
}

double wireX(const BoardLayout& l, int fret)
{
    // u runs from 0 at the nut to 0.5 at fret 12. For the Fender layout, fret 12 lands at 24.97 +
    // 1064.90 * 0.5 / (1 + 0.036 * 0.5) = 24.97 + 523.04, about 548.0.
    const double u = 1.0 - std::pow(2.0, -fret / 12.0);
    return l.wireOrigin + l.wireScale * u / (1.0 + l.foreshortening * u);
}

double stringY(const BoardLayout& l, int slot, double x)
{
    checkSlot(slot);
    // Slots outside firstString..lastString take their fixed spare band rather than extrapolating
    // the string lines.
    if (!hasString(l, slot))
        return spareY(l, slot);
    const double t = stringFraction(l, slot);
    // A linear blend: t = 0 gives the first string line and t = 1 the last.
    return l.firstStringLine.at(x) * (1 - t) + l.lastStringLine.at(x) * t;
}

double hitCentreY(const BoardLayout& l, int slot, double x)
{
    checkSlot(slot);
    if (!hasString(l, slot))
        return spareY(l, slot);
    const double t = stringFraction(l, slot);
    // Same blend as stringY, but between the hit lines, which differ from the string lines in the
    // Fender layout.
    return l.firstHitLine.at(x) * (1 - t) + l.lastHitLine.at(x) * t;
}

double boardTop(const BoardLayout& l, double x) { return l.firstStringLine.at(x) - l.edgeMargin; }

double boardBottom(const BoardLayout& l, double x) { return l.lastStringLine.at(x) + l.edgeMargin; }

double markerCentreX(const BoardLayout& l, int fret)
{
    // The open-string marker ignores wireX and sits 5 pixels left of the nut.
    if (fret == 0)
        return l.nutLeft - 5;
    const double low = wireX(l, fret - 1);
    const double high = wireX(l, fret);
    // With markerLean 0.5 and markerShift 0 the marker is centred between the two wires; the
    // Fender values move it to 0.555 of the way and then 0.75 pixels back.
    return low + l.markerLean * (high - low) + l.markerShift;
}

GeometryRecord geometryRecord(const BoardLayout& l, int slot, int fret)
{
    checkSlot(slot);
    if (fret < 0 || fret > l.frets)
        throw std::out_of_range("fret " + std::to_string(fret) + " outside the board");
    GeometryRecord r;
    int left = 0;
    int right = 0;
    // The open area ends one pixel before the nut and fret 1 starts one pixel after it, so neither
    // hit rectangle overlaps the nut. Other frets stop hitInset short of both wires.
    if (fret == 0) {
        left = roundPixel(l.openLeft);
        right = roundPixel(l.nutLeft) - 1;
    } else {
        left = fret == 1 ? roundPixel(l.nutRight) + 1 : roundPixel(wireX(l, fret - 1) + l.hitInset);
        right = roundPixel(wireX(l, fret) - l.hitInset);
    }
    const double cx = markerCentreX(l, fret);
    // The record holds the marker's top-left corner, 10 pixels up and left of the rounded centre.
    r.markerX = roundPixel(cx) - 10;
    // The string height is taken at the marker's own x because the string lines slope.
    r.markerY = roundPixel(stringY(l, slot, cx)) - 10;
    r.hitLeft = left;
    r.hitRight = right;
    // The hit band is centred on the string at the middle of this fret's hit rectangle.
    r.hitTop = roundPixel(hitCentreY(l, slot, (left + right) / 2.0) - l.hitHeight / 2.0);
    // Deriving the bottom from the rounded top keeps every band exactly hitHeight tall.
    r.hitBottom = r.hitTop + l.hitHeight;
    return r;
}

Geometry buildGeometry(int storedFile)
{
    const BoardLayout& l = boardLayout(storedFile);
    Geometry g;
    // Slots above lastFilledSlot are never set, so they keep whatever Geometry holds by default.
    for (int slot = 1; slot <= l.lastFilledSlot; ++slot)
        for (int fret = 0; fret <= l.frets; ++fret)
            g.set(slot, fret, geometryRecord(l, slot, fret));
    return g;
}

} // namespace fretlore::board

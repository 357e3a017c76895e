#pragma once
// The measurements of the seven fretboard layouts, shared by the code that paints the board
// pictures and by the tool that writes the geometry files, so that a marker placed from the
// geometry always lands on a painted string between two painted fret wires.
//
// All values are board-picture pixels (790 x 130, origin top-left). Strings run as straight lines;
// the board widens slightly towards the body like a real neck, so slot 1 climbs and the lowest
// string sinks as x grows.

#include "fretboard/geometry.h"

#include <array>
#include <string_view>

namespace fretlore::board {

inline constexpr int kPictureWidth = 790;
inline constexpr int kPictureHeight = 130;

// A straight line given by its height at the left and the right edge of the picture.
struct Line {
    double atLeft = 0;
    double atRight = 0;
    double at(double x) const { return atLeft + (atRight - atLeft) * x / kPictureWidth; }
};

struct BoardLayout {
    std::string_view geometryFile;
    int frets;       // highest fret on the board
    int firstString; // slots that carry a painted string
    int lastString;
    int lastFilledSlot; // the geometry holds records for slots 1..lastFilledSlot

    double nutLeft; // the nut covers [nutLeft, nutRight)
    double nutRight;
    double openLeft; // left edge of the open-string hit area

    // Fret wire n sits at wireOrigin + wireScale * u / (1 + foreshortening * u) with
    // u = 1 - 2^(-n/12): the rule of eighteen of a real scale, with a light foreshortening as if the
    // camera looked down the neck from the headstock.
    double wireOrigin;
    double wireScale;
    double foreshortening;

    // A marker sits at markerLean of the way from the lower fret wire to the upper one, shifted by
    // markerShift: a little towards the fret, where a finger presses.
    double markerLean;
    double markerShift;

    double hitInset; // the hit rectangle stops this far short of each fret wire
    int hitHeight;

    Line firstStringLine; // centre of the highest string (slot firstString)
    Line lastStringLine;  // centre of the lowest string (slot lastString)
    Line firstHitLine;    // centre of the hit band of the highest string
    Line lastHitLine;     // centre of the hit band of the lowest string
    // Slots without a string (the basses' slots 1 and 2, the six-string 24-fret board's slot 7)
    // still get records, in bands along the top or bottom edge; index = slot - 1.
    std::array<double, 7> spareSlotY;

    double edgeMargin; // the board's edge lies this far outside the outer strings
    double boardEnd;   // where the fingerboard stops and the body begins
};

// Layout of stored geometry file 0..6 ("fender.dat", "gibson.dat", "nylon.dat", "24.dat",
// "bass.dat", "bass5.dat", "7.dat"); throws std::out_of_range outside.
const BoardLayout& boardLayout(int storedFile);

// Centre of fret wire n (n = 0 gives the nut's line).
double wireX(const BoardLayout& layout, int fret);

// Centre line of a slot at x: the painted string, or the spare band of a slot without a string.
double stringY(const BoardLayout& layout, int slot, double x);
double hitCentreY(const BoardLayout& layout, int slot, double x);

// The board's upper and lower edges at x.
double boardTop(const BoardLayout& layout, double x);
double boardBottom(const BoardLayout& layout, double x);

// Horizontal centre of the marker for a fret (fret 0: the open string left of the nut).
double markerCentreX(const BoardLayout& layout, int fret);

// The record of one slot and fret as the geometry files carry it.
GeometryRecord geometryRecord(const BoardLayout& layout, int slot, int fret);

// The whole geometry file of a layout: records for slots 1..lastFilledSlot, frets 0..frets, zeros
// elsewhere.
Geometry buildGeometry(int storedFile);

} // namespace fretlore::board

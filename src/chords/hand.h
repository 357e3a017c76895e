#pragma once
// The hand that holds a shape: which finger presses each string, where a finger lies as a barre, and
// what the shape costs the hand. One model for every part that asks whether a shape can be held or
// how hard it is: the chord charts and their ranking, the voicings found for a neck, the finger
// numbers of a chord box and the choice of voicings in a progression.
//
// The hand numbers fingers as chord books do: the index (1) on the lowest fretted fret, then one
// finger per fret (middle one fret up, ring two, little three), moved only where two strings would
// need one finger on two frets. The index lies as a full or partial barre where two or more strings
// share its fret and no open, muted or lower-fretted string lies under it; the ring finger may lie
// flat across the row of the A form. A reach of four frets is made only by the little finger, and
// only from the sixth fret up, where the frets are narrow enough. A shape that needs a fifth finger
// is not held at all.

#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

namespace fretlore {

class Neck;
class Voicing;

inline constexpr int kHandFingers = 4;
inline constexpr int kHandMuted = -1;
// A shape with open strings and no fret above this is held in the open position, the index at the
// first fret.
inline constexpr int kOpenPositionTop = 3;
// The lowest fret of the index from which the little finger reaches four frets.
inline constexpr int kHandWideReachFrom = 6;

struct HandBarre {
    int finger = 1;
    int fret = 0;  // as the frets were given
    int first = 0; // indices into the frets given, lowest string first; first < last
    int last = 0;
    bool operator==(const HandBarre&) const = default;
};

// What a held shape costs the hand; lower is easier. The parts are kept apart so that a caller can
// weigh them its own way; total() is the one weighing the charts and the progressions use.
struct HandCost {
    int fingers = 0;  // fingers pressing strings
    int span = 0;     // frets from the lowest fretted to the highest, both counted; 0 when none is fretted
    int stretch = 0;  // frets the fingers open beyond one fret per finger
    int barres = 0;   // fingers lying flat across strings
    int skipped = 0;  // muted strings between sounding strings
    int position = 0; // the lowest fretted fret from the nut (capo included); 0 when none is fretted

    int total() const;
    bool operator==(const HandCost&) const = default;
};

struct HandFingering {
    std::vector<int> fingers; // by string as given, lowest first; 0 for an open or muted string
    std::vector<HandBarre> barres;
    HandCost cost;
};

// The fingers of a shape: frets lowest string first, kHandMuted for a string not played, 0 for an
// open string, else the fret counted from the capo (the nut when capo is 0). The capo only moves the
// hand up the neck. nullopt when no four-finger hand holds the shape. Throws std::invalid_argument
// for a fret below kHandMuted or more than seven strings, and std::out_of_range for a capo outside
// 0..12.
std::optional<HandFingering> fingerShape(std::span<const int> frets, int capo = 0);

// fingerShape's cost alone, for a caller that judges thousands of shapes and needs no fingers.
std::optional<HandCost> shapeCost(std::span<const int> frets, int capo = 0);

// A voicing the neck cannot play: a string it lacks, a fret beyond its last or behind the capo.
class ShapeError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// A voicing's shape on a neck, as the hand meets it: one fret per string of the fretboard type,
// lowest string first, counted from the capo; kHandMuted for a string not played. Throws ShapeError,
// naming the string (1 the highest), for a voicing that plays a string the neck lacks or a fret
// beyond the last or behind the capo.
std::vector<int> shapeOnNeck(const Voicing& voicing, const Neck& neck);

// The hand holding a voicing on a neck: fingerShape of its shape, with the neck's capo.
std::optional<HandFingering> fingerVoicing(const Voicing& voicing, const Neck& neck);

} // namespace fretlore

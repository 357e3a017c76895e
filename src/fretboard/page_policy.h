#pragma once
// How the fretboard, and the pages that share it, behave on the page being shown: what a click
// does, whether the string mask and the fret range apply, what a drawing records. The window fills
// it in from its own page; nothing here knows the pages.

namespace fretlore {

struct PagePolicy {
    // False where the board ignores presses.
    bool takesPresses = true;
    // Press and drag set the fret range, the string mask applies, markers outside the range fade,
    // and a run of notes drawn is recorded for redraws.
    bool ranged = false;
    // On a ranged page: the recorded run is an arpeggio rather than a scale.
    bool arpeggios = false;
    // Clicks set frets or pick positions, a voicing drawn is the finder's, the string mask is ignored.
    bool finder = false;
    // The chord position grid is shown, and the voicings drawn are described by the chord page;
    // chartPositions: the grid holds the hand-made charts rather than the generated voicings.
    // The window opens on the generated chord positions.
    bool chordPositions = true;
    bool chartPositions = false;

    // A ranged page that draws scales.
    constexpr bool scales() const { return ranged && !arpeggios; }
};

} // namespace fretlore

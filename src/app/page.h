#pragma once
// The pages of the window. The fretboard behaves differently on each kind of page (what a click
// does, how opaque the markers are, whether the string mask and fret range apply); the window
// hands that on as a policy, so that nothing below it knows the pages.

#include "fretboard/page_policy.h"

namespace fretlore {

enum class Page {
    Chords,
    ChordsPlus,
    Scales,
    ScaleToChords,
    Arpeggios,
    FindChord,
    FindScale,
    ThreeInARow,
    Options,
};

// The two chord browser pages share one position grid and one voicing drawing.
constexpr bool isChordPage(Page page) { return page == Page::Chords || page == Page::ChordsPlus; }
// The Scales page, with or without its Scale to Chords panel.
constexpr bool isScalePage(Page page) { return page == Page::Scales || page == Page::ScaleToChords; }
// Pages that draw notes across the neck, limited by the string mask and the fret range.
constexpr bool isNotePage(Page page) { return isScalePage(page) || page == Page::Arpeggios; }
// Find Chord and Find Scale: clicks on the fretboard set frets or pick positions.
constexpr bool isFinderPage(Page page) { return page == Page::FindChord || page == Page::FindScale; }

constexpr PagePolicy pagePolicy(Page page)
{
    PagePolicy policy;
    policy.takesPresses = page != Page::Options;
    policy.ranged = isNotePage(page);
    policy.arpeggios = page == Page::Arpeggios;
    policy.finder = isFinderPage(page);
    policy.chordPositions = isChordPage(page);
    policy.chartPositions = page == Page::ChordsPlus;
    return policy;
}

} // namespace fretlore

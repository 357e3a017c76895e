/*
 * Finds the capo that turns the most chords of a progression into open-position shapes.
 * suggestCapo tries capos 0..kHighestSuggestedCapo. For each capo, shapesUnderCapo moves the
 * chords and key down and counts the results with isOpenShape, which looks the shape chord up in
 * the chart store.
 */
#include "progressions/capo.h"

#include "chords/chart_store.h"
#include "chords/hand.h"

#include <algorithm>

namespace fretlore {

namespace {

// A strummed open chord sounds at least four strings, none muted between them.
constexpr int kOpenShapeStrings = 4;

} // namespace

// The chart is looked up by chord key and sharp root, so a slash bass plays no part. A voicing
// with no fretted note passes the height test through value_or(0).
bool isOpenShape(const ChordSymbol& chord, const ChartStore& charts)
{
    if (chord.rest)
        return false;
    const auto voicings = charts.voicings(chord.chordKey, chord.root.sharpName());
    if (!voicings)
        return false;
    return std::any_of(voicings->begin(), voicings->end(), [](const Voicing& voicing) {
        if (!voicing.hasOpenString() || voicing.highestFret().value_or(0) > kOpenPositionTop)
            return false;
        std::vector<int> frets;
        int sounding = 0;
        // Frets are collected from the highest-numbered string down to string 1, with muted
        // strings given as kHandMuted, and the hand must skip no string.
        for (int string = voicing.stringCount(); string >= 1; --string) {
            frets.push_back(voicing.fret(string).value_or(kHandMuted));
            sounding += voicing.fret(string) ? 1 : 0;
        }
        const auto cost = shapeCost(frets);
        return sounding >= kOpenShapeStrings && cost && cost->skipped == 0;
    });
}

CapoSuggestion shapesUnderCapo(const std::vector<ChordSymbol>& chords, const MusicalKey& key, int capo,
                               const ChartStore& charts)
{
    CapoSuggestion result;
    result.capo = capo;
    result.shapesKey = transposeKey(key, -capo);
    // At capo 0 the key and chords are kept exactly as written instead of going through
    // transposition.
    if (capo == 0)
        result.shapesKey = key;
    for (const ChordSymbol& chord : chords) {
        const ChordSymbol shape = capo == 0 ? chord : transposeChord(chord, -capo, result.shapesKey);
        result.openShapes += isOpenShape(shape, charts) ? 1 : 0;
        result.shapes.push_back(shape);
    }
    return result;
}

CapoSuggestion suggestCapo(const std::vector<ChordSymbol>& chords, const MusicalKey& key, const ChartStore& charts)
{
    CapoSuggestion best = shapesUnderCapo(chords, key, 0, charts);
    // Only a strictly larger count replaces the best, so ties stay with the lower capo.
    for (int capo = 1; capo <= kHighestSuggestedCapo; ++capo) {
        CapoSuggestion next = shapesUnderCapo(chords, key, capo, charts);
        if (next.openShapes > best.openShapes)
            best = std::move(next);
    }
    return best;
}

} // namespace fretlore

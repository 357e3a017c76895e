#pragma once
// Which capo turns a progression into shapes a beginner plays. A chord counts as an open shape when
// the chart of its shape chord holds a voicing in the open position: an open string, no fret above
// the third, four or more strings strummed with none muted between them, a four-finger hand to hold
// it (the voicings of the chart's open section that a player learns first). The capo 0..7 with the most such chords wins; ties go to the lower capo.

#include "progressions/chord_symbol.h"
#include "progressions/key.h"

#include <vector>

namespace fretlore {

class ChartStore;

inline constexpr int kHighestSuggestedCapo = 7;

struct CapoSuggestion {
    int capo = 0;
    MusicalKey shapesKey;            // the key the hand plays in
    std::vector<ChordSymbol> shapes; // the chords as the hand plays them, spelled in shapesKey
    int openShapes = 0;              // chords (rests aside) that are open shapes
};

// True when the chart store holds an open-position voicing of the chord (its slash bass aside).
bool isOpenShape(const ChordSymbol& chord, const ChartStore& charts);

// The chords as shapes under a capo at the fret: moved down, spelled in the key moved down.
CapoSuggestion shapesUnderCapo(const std::vector<ChordSymbol>& chords, const MusicalKey& key, int capo,
                               const ChartStore& charts);

CapoSuggestion suggestCapo(const std::vector<ChordSymbol>& chords, const MusicalKey& key, const ChartStore& charts);

} // namespace fretlore

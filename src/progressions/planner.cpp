/*
 * Plans a progression on a neck in stages. It moves the chords to the key or transposition asked
 * for, settles the capo and rebuilds the neck under it, and gathers each chord's candidate
 * voicings in the family, cut to the fret range. It then replaces pinned chords' candidates with
 * their pin and hands all candidate lists to planPath. The chosen path fills in each chord's
 * choice, its movement from the voiced chord before, and the totals.
 */
#include "progressions/planner.h"

#include <stdexcept>

namespace fretlore {

namespace {

// Always 0..11: adding 12 lifts the negative remainder C++ gives, so from 7 to 2 is ((-5 % 12) +
// 12) % 12 = 7.
int semitonesUp(int from, int to) { return ((to - from) % 12 + 12) % 12; }

} // namespace

PlannedProgression planProgression(const Progression& progression, const ProgressionSettings& settings, Neck neck,
                                   const ChartStore& charts)
{
    PlannedProgression plan;
    plan.progression = progression;
    const MusicalKey written = detectKey(progression.symbols());
    int semitones = settings.transpose;
    plan.key = written;
    if (settings.key) {
        // A named key overrides transpose: the shift is whatever carries the written tonic onto
        // the named one, and the written mode is kept.
        semitones = semitonesUp(written.tonic.pitchClass(), settings.key->tonic.pitchClass());
        plan.key = MusicalKey{settings.key->tonic, written.minor};
    } else if (semitones % 12 != 0) {
        plan.key = transposeKey(written, semitones);
    }
    // With a named key the chords always pass through transposeChord, even when the shift works
    // out to 0; without one, a whole number of octaves leaves them as written.
    if (settings.key || semitones % 12 != 0)
        for (ProgressionChord& chord : plan.progression.chords)
            chord.symbol = transposeChord(chord.symbol, semitones, plan.key);

    const std::vector<ChordSymbol> symbols = plan.progression.symbols();
    plan.shapes = settings.capo ? shapesUnderCapo(symbols, plan.key, *settings.capo, charts)
                                : suggestCapo(symbols, plan.key, charts);
    // The neck is rebuilt with the capo before any voicing, so every candidate below is voiced on
    // the capoed neck.
    Tuning tuning = neck.tuning();
    tuning.setCapo(plan.shapes.capo);
    plan.neck = Neck(neck.fretboardType(), tuning);

    const StringSet strings = settings.strings.value_or(wholeNeck(plan.neck));
    std::vector<std::vector<VoicedCandidate>> candidates;
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        PlannedChord chord;
        chord.symbol = symbols[i];
        chord.numeral = romanNumeral(chord.symbol, plan.key);
        // Rests get no candidates and no problem.
        if (!chord.symbol.rest) {
            const FamilyVoicings family = familyVoicings(chord.symbol, settings.family, strings, plan.neck, charts);
            for (const Voicing& voicing : family.voicings)
                chord.candidates.push_back(voicedCandidate(voicing, plan.neck));
            if (settings.fretRange)
                chord.candidates = withinFrets(chord.candidates, settings.fretRange->first, settings.fretRange->second);
            chord.problem = family.problem;
            // Only a fret range that empties the list gets this message; a problem the family
            // already reported is kept.
            if (chord.candidates.empty() && chord.problem.empty() && settings.fretRange)
                chord.problem = "no " + std::string(familyTitle(settings.family)) + " voicing of it lies within frets " +
                                std::to_string(settings.fretRange->first) + "-" +
                                std::to_string(settings.fretRange->second);
        }
        plan.chords.push_back(std::move(chord));
    }
    // Pins are applied after the fret filter, so a pinned voicing holds even outside the range;
    // the index counts from 0 and must land on a chord, not a rest.
    for (const auto& [index, voicing] : settings.pins) {
        if (index < 0 || index >= static_cast<int>(plan.chords.size()) || plan.chords[static_cast<std::size_t>(index)].symbol.rest)
            throw std::invalid_argument("a pin names chord " + std::to_string(index + 1) + ", which has no voicing");
        PlannedChord& chord = plan.chords[static_cast<std::size_t>(index)];
        chord.candidates = {voicedCandidate(voicing, plan.neck)};
        chord.problem.clear();
    }
    // Copied only after the pins, so planPath sees each pinned chord's single candidate.
    for (const PlannedChord& chord : plan.chords)
        candidates.push_back(chord.candidates);

    const PathOptions options{settings.topVoiceByStep};
    const VoicedPath path = planPath(candidates, options);
    plan.cost = path.cost;
    const VoicedCandidate* before = nullptr;
    for (std::size_t i = 0; i < plan.chords.size(); ++i) {
        PlannedChord& chord = plan.chords[i];
        chord.chosen = path.choice[i];
        // Rests and unvoiceable chords leave moved at 0 and do not become the reference for the
        // next chord.
        if (chord.chosen < 0)
            continue;
        const VoicedCandidate& here = chord.candidates[static_cast<std::size_t>(chord.chosen)];
        // Movement is measured from the last voiced chord, skipping rests; the first voiced chord
        // moves 0. before points into plan.chords, which no longer grows, so the pointer stays
        // valid.
        chord.moved = before ? voiceMovement(before->pitches, here.pitches) : 0;
        plan.totalMovement += chord.moved;
        before = &here;
    }
    return plan;
}

} // namespace fretlore

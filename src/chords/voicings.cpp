/*
 * Turns the template tables into voicings and rewrites them for the instrument and the tuning.
 * generateVoicings reads the open template and the chord block of a key and places each pattern
 * with makeVoicing, at the root's fret on the record's root string in the reference tuning.
 * adaptToInstrument rewrites six-string voicings for the basses and the seven-string guitar, and
 * adaptToTuning shifts every played string by its offset from the reference tuning. The
 * unnamed-namespace helpers work on lowest-first fret lists that Voicing::fromLowest turns back
 * into voicings.
 */
#include "chords/voicings.h"

#include "chords/templates.h"
#include "fretboard/model.h"
#include "fretboard/types.h"
#include "music/chords.h"
#include "music/pitch.h"

#include <algorithm>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

namespace fretlore {

namespace {

// What tuningOffsets stores for a slot on which the tuning has no string.
constexpr int kAbsentString = 200;

void requireSharpRoot(std::string_view root)
{
    if (!isSharpRoot(root))
        throw std::out_of_range("root \"" + std::string(root) + "\" is not one of the twelve sharp-spelled roots");
}

// The number a fret pattern token stands for: "+3" is 3, "-0" is 0.
int patternOffset(std::string_view token)
{
    // A token is exactly a sign and one digit, so offsets run from -9 to +9.
    if (token.size() != 2 || (token[0] != '+' && token[0] != '-') || token[1] < '0' || token[1] > '9')
        throw std::invalid_argument("malformed fret pattern token \"" + std::string(token) + "\"");
    const int value = token[1] - '0';
    return token[0] == '-' ? -value : value;
}

// Frets lowest string first, as the rewrites below count the strings of a six-string voicing.
std::vector<int> lowestFirst(const Voicing& voicing)
{
    const std::array<int, Voicing::kMaxStrings> byString = voicing.frets();
    // The reverse range runs over byString[stringCount-1] down to byString[0], so a six-string
    // voicing gives six entries and unused slots are left out.
    return {byString.rend() - voicing.stringCount(), byString.rend()};
}

Voicing muteTop(const Voicing& voicing)
{
    if (voicing.stringCount() < 2)
        throw std::out_of_range("a voicing needs two strings to mute its top ones");
    std::array<int, Voicing::kMaxStrings> byString = voicing.frets();
    // Indices 0 and 1 are the two entries lowestFirst puts last, the top strings.
    byString[0] = -1;
    byString[1] = -1;
    return Voicing::fromFrets(byString, voicing.stringCount());
}

// The bass's low E string plays what the guitar's high E string played.
Voicing highEToLowE(const Voicing& voicing)
{
    std::vector<int> frets = lowestFirst(voicing);
    // Index 5 is the sixth entry, so a voicing of fewer than six strings makes at() throw
    // std::out_of_range.
    frets.at(0) = frets.at(5);
    return Voicing::fromLowest(frets);
}

// The low B string plays what the B string played.
Voicing addLowB(const Voicing& voicing)
{
    std::vector<int> frets = lowestFirst(voicing);
    // Index 4 of six strings lowest first is the B string of the reference tuning; inserting its
    // fret at the front yields a seven-entry list with the new lowest string first.
    const int b = frets.at(4);
    frets.insert(frets.begin(), b);
    return Voicing::fromLowest(frets);
}

bool namesTwoNotes(const Voicing& voicing, const FretboardModel& model)
{
    std::set<std::string> notes;
    for (const std::string& note : model.voicingNotes(voicing))
        if (note != "x") // a string the tuning lacks names no note
            notes.insert(note);
    // A string the tuning lacks is named "x" and ignored, so only real distinct note names count
    // towards two.
    return notes.size() >= 2;
}

} // namespace

bool isSharpRoot(std::string_view root)
{
    return std::find(pitch::kSharpNames.begin(), pitch::kSharpNames.end(), root) != pitch::kSharpNames.end();
}

int voicingPosition(const Voicing& voicing)
{
    const std::optional<int> lowest = voicing.lowestFret();
    // A lowest fret of 3 gives 3, of 26 gives 0, and a voicing with no fretted string gives 0.
    return lowest && *lowest <= kHighestPosition ? *lowest : 0;
}

int referenceRootFret(std::string_view sharpRoot, int string)
{
    requireSharpRoot(sharpRoot);
    const int open = Tuning::reference().open(string)->index();
    // Adding 12 keeps the result in 0..11: a root index 0 on a string whose open index is 4 gives
    // (0 - 4 + 12) % 12 = 8.
    return (noteIndex(sharpRoot) - open + 12) % 12;
}

Voicing makeVoicing(std::string_view pattern, int rootFret)
{
    if (pattern.size() != 12)
        throw std::invalid_argument("fret pattern \"" + std::string(pattern) + "\" is not twelve characters");
    std::array<int, 6> frets{};
    std::array<bool, 6> played{};
    bool negative = false;
    for (std::size_t i = 0; i < 6; ++i) {
        const std::string_view token = pattern.substr(2 * i, 2);
        played[i] = token != "xx";
        if (played[i]) {
            frets[i] = patternOffset(token) + rootFret;
            // With root fret 1 a "-2" token gives -1 and sets negative, so every played string
            // then moves up 12 together and the shape's intervals stay as written.
            negative = negative || frets[i] < 0;
        }
    }
    for (std::size_t i = 0; i < 6; ++i)
        frets[i] = played[i] ? frets[i] + (negative ? 12 : 0) : -1;
    return Voicing::fromLowest(frets);
}

Voicings generateVoicings(std::string_view key, std::string_view sharpRoot)
{
    requireSharpRoot(sharpRoot);
    Voicings out;
    if (const OpenTemplate* open = findOpenTemplate(openVoicingName(key, sharpRoot)))
        out.push_back(makeVoicing(open->pattern, 0));
    const ChordBlock* block = findChordBlock(key);
    if (block == nullptr)
        return out;
    // The declared count governs: a block may store records that are never read.
    for (int k = 0; k < block->count; ++k) {
        const VoicingTemplate& record = block->records[static_cast<std::size_t>(k)];
        // The record's root string picks the reference string whose fret for the root anchors the
        // pattern.
        out.push_back(makeVoicing(record.pattern, referenceRootFret(sharpRoot, record.rootString)));
    }
    return out;
}

Voicing firstVoicing(std::string_view key, std::string_view sharpRoot)
{
    const Voicings voicings = generateVoicings(key, sharpRoot);
    return voicings.empty() ? Voicing() : voicings.front();
}

Voicings adaptToInstrument(const Voicings& voicings, int fretboardType, const FretboardModel& model)
{
    if (fretboardType < 0 || fretboardType > 8)
        throw std::out_of_range("fretboard type " + std::to_string(fretboardType) + " outside 0..8");
    if (fretboardType <= 5)
        return voicings;

    Voicings out;
    for (const Voicing& voicing : voicings) {
        Voicings emitted;
        // Type 6 emits two candidates per voicing, type 7 three, and the default, reached only by
        // type 8 after the checks above, two.
        switch (fretboardType) {
        case 6:
            emitted.push_back(muteTop(voicing));
            emitted.push_back(muteTop(highEToLowE(voicing)));
            break;
        case 7:
            emitted.push_back(muteTop(voicing));
            emitted.push_back(muteTop(addLowB(voicing)));
            emitted.push_back(muteTop(highEToLowE(voicing)));
            break;
        default:
            emitted.push_back(voicing);
            emitted.push_back(addLowB(voicing));
            break;
        }
        for (Voicing& candidate : emitted)
            if (fretlore::fretboardType(fretboardType).isSevenStringGuitar() || namesTwoNotes(candidate, model))
                out.push_back(std::move(candidate));
    }
    return out;
}

std::array<int, 7> tuningOffsets(const Tuning& tuning)
{
    std::array<int, 7> offsets{};
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        const int slot = static_cast<int>(i) + 1;
        const auto& current = tuning.open(slot);
        if (!current) {
            offsets[i] = kAbsentString;
            continue;
        }
        // A reference index of 4 over a current index of 2 gives +2, so a fret 3 on that string
        // becomes 5.
        int offset = Tuning::reference().open(slot)->index() - current->index();
        // Wrapping keeps the offset in -6..+6: a difference of 10 becomes -2 and one of -7 becomes
        // 5.
        if (offset > 6)
            offset -= 12;
        if (offset < -6)
            offset += 12;
        offsets[i] = offset;
    }
    return offsets;
}

Voicings adaptToTuning(const Voicings& voicings, const Tuning& tuning)
{
    const std::array<int, 7> offsets = tuningOffsets(tuning);
    Voicings out;
    for (const Voicing& voicing : voicings) {
        std::array<int, Voicing::kMaxStrings> frets = voicing.frets();
        bool below = false;
        // Open strings are shifted too, so a negative offset can take an open string below the
        // nut.
        for (std::size_t i = 0; i < frets.size(); ++i)
            if (frets[i] >= 0) {
                frets[i] += offsets[i];
                below = below || frets[i] < 0;
            }
        // A string below the nut takes the whole voicing an octave up.
        for (std::size_t i = 0; below && i < frets.size(); ++i)
            if (voicing.fret(static_cast<int>(i) + 1))
                frets[i] += 12;
        // Only strings the original voicing played were raised an octave; unplayed strings keep
        // -1.
        const Voicing moved = Voicing::fromFrets(frets, voicing.stringCount());

        const std::optional<int> low = moved.lowestFret();
        // A fretted span of six or more is dropped: frets 2 and 7 give 7 - 2 + 1 = 6.
        if (low && *moved.highestFret() - *low + 1 >= 6)
            continue;
        out.push_back(moved);
        // A voicing at position 14 also yields a copy at position 2.
        if (voicingPosition(moved) >= 12) {
            // Open strings stay open in the lower copy.
            for (std::size_t i = 0; i < frets.size(); ++i)
                if (frets[i] > 0)
                    frets[i] -= 12;
            out.push_back(Voicing::fromFrets(frets, voicing.stringCount()));
        }
    }
    return out;
}

} // namespace fretlore

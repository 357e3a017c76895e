/*
 * Maps drills and intervals to names and back through fixed tables indexed by the `Drill` enum's
 * value or by the semitone count. Chord levels filter the chord catalogue by membership in two
 * fixed key lists. A note typed by a player has its letter's case fixed before the shared note
 * reader parses it. A player's note naming decides whether that plain reading or the naming's own
 * reader applies.
 */
#include "practice/drill.h"

#include "music/chords.h"
#include "music/note_input.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>

namespace fretlore::practice {

namespace {

// Both tables follow the order of the `Drill` enum, since `drillIndex` uses the enum's value as
// the index.
constexpr std::array<std::string_view, 5> kWords = {"find-note", "name-note", "name-chord", "interval", "play-position"};
constexpr std::array<std::string_view, 5> kTitles = {"Find the note", "Name the note", "Name the chord",
                                                     "Hear the interval", "Play the position"};

// Each table is indexed by semitones minus one: 7 semitones reads entry 6, "perfect 5th".
constexpr std::array<std::string_view, 12> kIntervalNames = {
    "minor 2nd", "major 2nd",   "minor 3rd", "major 3rd", "perfect 4th", "tritone",
    "perfect 5th", "minor 6th", "major 6th", "minor 7th", "major 7th",   "octave"};
constexpr std::array<std::string_view, 12> kIntervalShortNames = {"m2", "M2", "m3", "M3", "P4", "TT",
                                                                  "P5", "m6", "M6", "m7", "M7", "P8"};

constexpr std::array<std::string_view, 6> kTriads = {"Tmaj", "Tm", "Tdim", "Taug", "Tsus2", "Tsus4"};
constexpr std::array<std::string_view, 8> kSevenths = {"Tmaj7", "Tm7",  "Tmmaj7", "Tm7b5",
                                                       "T7",    "Tdim7", "T7sus4", "Tmaj7#5"};

std::size_t drillIndex(Drill drill) { return static_cast<std::size_t>(drill); }

std::string lower(std::string_view text)
{
    std::string out(text);
    // Each character is passed as `unsigned char`, which keeps `std::tolower` defined for bytes
    // above 127.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

} // namespace

// `at` throws `std::out_of_range` for an enum value past the tables instead of reading beyond
// them.
std::string_view drillWord(Drill drill) { return kWords.at(drillIndex(drill)); }
std::string_view drillTitle(Drill drill) { return kTitles.at(drillIndex(drill)); }

std::optional<Drill> drillFromWord(std::string_view word)
{
    // The match is exact and case-sensitive, so "Find-Note" gives nullopt.
    for (const Drill drill : kDrills)
        if (drillWord(drill) == word)
            return drill;
    return std::nullopt;
}

void DrillSettings::check() const
{
    // All three fret rules throw the same exception type with the range in the message; a question
    // count of 0 passes, as it means endless.
    if (lowFret < 0 || highFret > kHighestDrillFret || lowFret > highFret)
        throw std::out_of_range("fret range " + std::to_string(lowFret) + "-" + std::to_string(highFret) +
                                " outside 0-24");
    if (questions < 0)
        throw std::out_of_range("negative question count");
}

std::string_view intervalName(int semitones)
{
    if (semitones < 1 || semitones > 12)
        throw std::out_of_range("interval of " + std::to_string(semitones) + " semitones");
    return kIntervalNames[static_cast<std::size_t>(semitones - 1)];
}

std::string_view intervalShortName(int semitones)
{
    if (semitones < 1 || semitones > 12)
        throw std::out_of_range("interval of " + std::to_string(semitones) + " semitones");
    return kIntervalShortNames[static_cast<std::size_t>(semitones - 1)];
}

// Semitone counts 1 to 12 are tried in turn. "Perfect 5th" is lowered to "perfect 5th" and matches
// at 7, while "p5" fails because short names are compared as typed.
std::optional<int> readIntervalName(std::string_view text)
{
    // Short names are case-sensitive: "m3" and "M3" are different intervals.
    for (int i = 1; i <= 12; ++i)
        if (text == intervalShortName(i) || lower(text) == intervalName(i))
            return i;
    return std::nullopt;
}

std::vector<std::string_view> chordLevelKeys(ChordLevel level)
{
    std::vector<std::string_view> keys;
    for (const ChordType& type : chordTypes()) {
        // The `All` level takes every catalogue type. A key that is in neither list is drawn only
        // under `All`.
        const bool wanted =
            level == ChordLevel::All ||
            (level == ChordLevel::Triads && std::find(kTriads.begin(), kTriads.end(), type.key) != kTriads.end()) ||
            (level == ChordLevel::Sevenths &&
             std::find(kSevenths.begin(), kSevenths.end(), type.key) != kSevenths.end());
        if (wanted)
            keys.push_back(type.key);
    }
    return keys;
}

std::optional<Note> readPlayerNote(std::string_view text)
{
    std::string typed(text);
    // The letter is the one character that is not the accidental; "bb" reads as B flat either way.
    if (typed.size() == 1)
        typed[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(typed[0])));
    else if (typed.size() == 2 && (typed[1] == '#' || typed[1] == 'b'))
        typed[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(typed[0])));
    else if (typed.size() == 2 && (typed[0] == '#' || typed[0] == 'b'))
        typed[1] = static_cast<char>(std::toupper(static_cast<unsigned char>(typed[1])));
    // After the case fix, "c#" becomes "C#", "#c" becomes "#C" and "bd" becomes "bD". Text of any
    // other length reaches the reader unchanged.
    const auto name = readNoteName(typed);
    if (!name)
        return std::nullopt;
    return Note::parse(*name);
}

std::optional<Note> readPlayerNote(std::string_view text, NoteNaming naming)
{
    // German and solfege text goes only through the naming's own reader, so a letter keeps that
    // naming's meaning.
    if (naming == NoteNaming::German || naming == NoteNaming::Solfege)
        return readNote(text, naming);
    if (const auto note = readPlayerNote(text))
        return note;
    // With the program's own naming the plain reading is the only one tried. Every other naming
    // falls back to its own reader.
    return naming == NoteNaming::Program ? std::nullopt : readNote(text, naming);
}

} // namespace fretlore::practice

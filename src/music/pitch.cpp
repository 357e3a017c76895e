/*
 * Looks up note and degree names in fixed tables and spells chord and scale formulas onto a root
 * in two ways. The program's own spelling goes through the 96-row spelling table, built on first
 * use: a degree's first row plus the root's sharp position gives the note, so the table block that
 * holds the degree decides sharp or flat. Spelling by key counts letters and semitones for each
 * degree (degreeStep) and builds each note from the root's letter (spellStep). keyRoot picks the
 * root's sharp or flat name by accidental weight. The interval helpers at the end walk the
 * two-octave name tables upward from a root to turn a note list into step and position strings.
 */
#include "music/pitch.h"

#include <optional>
#include <stdexcept>

namespace fretlore {

namespace pitch {

namespace {

// 1-based: index 1 reads table[0]. Both 0 and 13 throw, with the table's label in the message.
std::string_view at12(const std::array<std::string_view, 12>& table, int index, const char* what)
{
    if (index < 1 || index > 12)
        throw std::out_of_range(std::string(what) + ": position " + std::to_string(index) + " outside 1..12");
    return table[static_cast<std::size_t>(index - 1)];
}

// Entries 0..size-1 wrap every 12, so entry 14 gives the same name as entry 2 ("D" in the sharp
// table); size only bounds the range.
std::string_view repeated(const std::array<std::string_view, 12>& table, int entry, int size, const char* what)
{
    if (entry < 0 || entry >= size)
        throw std::out_of_range(std::string(what) + ": entry " + std::to_string(entry) + " outside 0.." +
                                std::to_string(size - 1));
    return table[static_cast<std::size_t>(entry % 12)];
}

// Each degree column lines up with kSharpNames and kFlatNames: position i is i semitones above the
// root, so pairing a column with a name table gives each degree's note above C.
constexpr std::array<std::string_view, 12> kSharpDegrees = {"1",  "#1", "2",  "#2", "3",  "4",
                                                            "#4", "5",  "#5", "6",  "#6", "7"};
constexpr std::array<std::string_view, 12> kFlatDegrees = {"1",  "b2", "2",  "b3", "3",  "4",
                                                           "b5", "5",  "b6", "6",  "b7", "7"};
// The same positions an octave up. "11" sits at 5 semitones like "4", since the table only tracks
// the pitch class.
constexpr std::array<std::string_view, 12> kSharpUpperDegrees = {"8",   "#8", "9",   "#9", "10",  "11",
                                                                 "#11", "12", "#12", "13", "#13", "14"};
constexpr std::array<std::string_view, 12> kFlatUpperDegrees = {"8",   "b9", "9",   "b10", "10",  "11",
                                                                "b12", "12", "b13", "13",  "b14", "14"};

// Builds four blocks of 24 rows in the order sharp, flat, sharp upper, flat upper. Each block
// pairs a degree column with the name table of its sign and writes it twice, so a degree's first
// row plus up to 11 more stays inside its own block. Example: "b7" is first at row 34 (24 + 10),
// and rows 34..45 hold the flat names from "bB" onward.
std::array<SpellingRow, 96> buildSpellingTable()
{
    std::array<SpellingRow, 96> rows{};
    const std::array<const std::array<std::string_view, 12>*, 4> degrees = {&kSharpDegrees, &kFlatDegrees,
                                                                            &kSharpUpperDegrees, &kFlatUpperDegrees};
    const std::array<const std::array<std::string_view, 12>*, 4> notes = {&kSharpNames, &kFlatNames, &kSharpNames,
                                                                          &kFlatNames};
    for (std::size_t block = 0; block < 4; ++block)
        for (std::size_t half = 0; half < 2; ++half)
            for (std::size_t i = 0; i < 12; ++i)
                rows[block * 24 + half * 12 + i] = {(*degrees[block])[i], (*notes[block])[i]};
    return rows;
}

} // namespace

// Built once on the first call: "1".."13" fill slots 0..12, "b1".."b13" fill 13..25, and
// "#1".."#13" fill 26..38.
const std::array<std::string, 39>& degreeLabelOrder()
{
    static const std::array<std::string, 39> order = [] {
        std::array<std::string, 39> o;
        for (int n = 1; n <= 13; ++n) {
            o[static_cast<std::size_t>(n - 1)] = std::to_string(n);
            o[static_cast<std::size_t>(n + 12)] = "b" + std::to_string(n);
            o[static_cast<std::size_t>(n + 25)] = "#" + std::to_string(n);
        }
        return o;
    }();
    return order;
}

std::string_view sharpName(int index) { return at12(kSharpNames, index, "sharp name table"); }
std::string_view flatName(int index) { return at12(kFlatNames, index, "flat name table"); }
std::string_view combinedName(int index) { return at12(kCombinedNames, index, "combined name table"); }
std::string_view chromaticDegree(int index) { return at12(kChromaticDegrees, index, "chromatic degree table"); }

std::string_view ordinal(int index)
{
    if (index < 1 || index > 24)
        throw std::out_of_range("ordinal table: position " + std::to_string(index) + " outside 1..24");
    return kOrdinals[static_cast<std::size_t>(index - 1)];
}

// The range 0..23 lets a caller add up to 12 semitones to a note index a of 1..12 (entry a - 1 + k
// stays at most 23).
std::string_view twoOctaveSharp(int entry) { return repeated(kSharpNames, entry, 24, "two-octave sharp table"); }
std::string_view twoOctaveFlat(int entry) { return repeated(kFlatNames, entry, 24, "two-octave flat table"); }
std::string_view fourOctaveSharp(int entry) { return repeated(kSharpNames, entry, 48, "four-octave sharp table"); }
std::string_view fourOctaveFlat(int entry) { return repeated(kFlatNames, entry, 48, "four-octave flat table"); }

const std::array<SpellingRow, 96>& spellingTable()
{
    // Built on the first call and kept for the rest of the run; every later call returns the same
    // table.
    static const std::array<SpellingRow, 96> table = buildSpellingTable();
    return table;
}

} // namespace pitch

// Both tables are scanned, so either spelling counts. Naturals sit at the same place in both
// tables and no name sits at two places, so the flat scan never changes a sharp match. A lowercase
// "c" gives 0.
int noteIndex(std::string_view name)
{
    int result = 0;
    for (int i = 0; i < 12; ++i)
        if (pitch::kSharpNames[static_cast<std::size_t>(i)] == name)
            result = i + 1;
    for (int i = 0; i < 12; ++i)
        if (pitch::kFlatNames[static_cast<std::size_t>(i)] == name)
            result = i + 1;
    return result;
}

bool isNoteName(std::string_view name) { return noteIndex(name) != 0; }

// Any sign other than "#" gives the flat name, and naturals come out the same either way:
// respell("#C", "b") is "bD".
std::string respell(std::string_view name, std::string_view sign)
{
    const int i = noteIndex(name);
    if (i == 0)
        throw std::out_of_range("not a note name: \"" + std::string(name) + "\"");
    return std::string(sign == "#" ? pitch::sharpName(i) : pitch::flatName(i));
}

namespace {

// First row of the spelling table with this degree, 0-based; -1 when unknown.
int firstSpellingRow(std::string_view degree)
{
    const auto& table = pitch::spellingTable();
    for (std::size_t j = 0; j < table.size(); ++j)
        if (table[j].degree == degree)
            return static_cast<int>(j);
    return -1;
}

// Only the sharp table counts here, so "bB" gives 0 and spellDegree rejects it, while naturals
// pass.
int sharpPosition(std::string_view root)
{
    for (int i = 0; i < 12; ++i)
        if (pitch::kSharpNames[static_cast<std::size_t>(i)] == root)
            return i + 1;
    return 0;
}

// Unlike sharpPosition, this accepts either spelling, so the interval helpers below take flat
// roots too.
int rootIndex(std::string_view root)
{
    const int a = noteIndex(root);
    if (a == 0)
        throw std::out_of_range("not a note name: \"" + std::string(root) + "\"");
    return a;
}

} // namespace

bool isKnownDegree(std::string_view degree) { return firstSpellingRow(degree) >= 0; }

// Example: degree "b7" on "D" gives j = 34 and r = 3. Row 36 is position 0 in the second half of
// the flat block, which is "C". An unknown degree or a root that is not sharp-spelled throws
// before any lookup.
std::string spellDegree(std::string_view degree, std::string_view sharpRoot)
{
    const int r = sharpPosition(sharpRoot);
    if (r == 0)
        throw std::out_of_range("root is not a sharp-spelled note name: \"" + std::string(sharpRoot) + "\"");
    const int j = firstSpellingRow(degree);
    if (j < 0)
        throw std::out_of_range("unknown degree: \"" + std::string(degree) + "\"");
    return std::string(pitch::spellingTable().at(static_cast<std::size_t>(j + r - 1)).note);
}

// The formula is split at blanks, parentheses and commas, so "1,3,(b7)" yields three degrees;
// pieces the table does not hold are dropped.
TextList spellFormula(std::string_view formula, std::string_view sharpRoot)
{
    TextList out;
    for (const auto& piece : splitAt(formula, " (),"))
        if (isKnownDegree(piece))
            out.push_back(spellDegree(piece, sharpRoot));
    return out;
}

namespace {

// A known degree token as a step of the major scale (0 = the root's letter, counted in letters) and
// its semitones above the root.
struct DegreeStep {
    int letters = 0;
    int semitones = 0;
};

// Leading signs add up, and the number wraps every seven letters. "b7" gives letters 6 and
// semitones 11 - 1 = 10; "#11" gives letters 3 and semitones 5 + 1 = 6. Callers pass only degrees
// that isKnownDegree accepts.
DegreeStep degreeStep(std::string_view degree)
{
    constexpr int kMajorSemitones[7] = {0, 2, 4, 5, 7, 9, 11};
    int alteration = 0;
    std::size_t at = 0;
    for (; at < degree.size() && (degree[at] == 'b' || degree[at] == '#'); ++at)
        alteration += degree[at] == '#' ? 1 : -1;
    const int number = parseNumber(degree.substr(at));
    const int letters = (number - 1) % 7;
    return {letters, kMajorSemitones[letters] + alteration};
}

// Letters count 0..6 from C. The step fixes the letter, and the accidental is whatever reaches the
// target pitch class, folded into -5..6. Example: Bb with "b7" gives letter (6 + 6) % 7 = 5 (A)
// and target (10 + 10) % 12 = 8. A natural is 9, so the alteration is -1 and the note is Ab.
SpelledNote spellStep(const SpelledNote& root, const DegreeStep& step)
{
    SpelledNote note;
    note.letter = (root.letter + step.letters) % 7;
    const int target = (root.index() - 1 + step.semitones) % 12;
    const int natural = SpelledNote{note.letter, 0}.index() - 1;
    int alteration = ((target - natural) % 12 + 12) % 12;
    if (alteration > 6)
        alteration -= 12;
    note.alteration = alteration;
    // Beyond a double accidental the letter gives way: the nearer plain spelling of the pitch.
    if (alteration < -2 || alteration > 2)
        return SpelledNote::of(Note(target + 1, alteration < 0 ? Spelling::Flat : Spelling::Sharp));
    return note;
}

std::vector<SpelledNote> spellFrom(const SpelledNote& root, std::string_view formula)
{
    std::vector<SpelledNote> notes;
    for (const auto& piece : splitAt(formula, " (),"))
        if (isKnownDegree(piece))
            notes.push_back(spellStep(root, degreeStep(piece)));
    return notes;
}

// Lower reads better. A natural weighs 0 and a plain sharp or flat weighs 1. E#, B#, Cb and Fb
// weigh 2, and anything larger weighs 10, so one double accidental outweighs several single ones.
int accidentalWeight(const std::vector<SpelledNote>& notes)
{
    int weight = 0;
    for (const SpelledNote& n : notes) {
        const bool oddName = (n.alteration == 1 && (n.letter == 2 || n.letter == 6)) ||
                             (n.alteration == -1 && (n.letter == 0 || n.letter == 3));
        weight += n.alteration == 0 ? 0 : (n.alteration == 1 || n.alteration == -1) ? (oddName ? 2 : 1) : 10;
    }
    return weight;
}

} // namespace

// A natural root keeps its letter. Otherwise the formula is spelled from both names, and the other
// name wins only when strictly lighter. Example: "#A" with "1,3,5" gives A# C## E#, weighing 1 +
// 10 + 2 = 13, against Bb D F, weighing 1, so Bb is chosen.
SpelledNote keyRoot(std::string_view formula, const Note& root)
{
    const SpelledNote given = SpelledNote::of(root);
    if (given.alteration == 0)
        return given;
    const SpelledNote other = SpelledNote::of(
        root.respelled(root.spelling() == Spelling::Sharp ? Spelling::Flat : Spelling::Sharp));
    return accidentalWeight(spellFrom(other, formula)) < accidentalWeight(spellFrom(given, formula)) ? other : given;
}

std::vector<SpelledNote> spellFormulaByKey(std::string_view formula, const Note& root)
{
    return spellFrom(keyRoot(formula, root), formula);
}

// Namings that do not spell by key take the table spelling on the root's sharp name and rewrite
// each name with writeNoteName. The other namings write each key-spelled note directly.
TextList nameFormula(std::string_view formula, const Note& root, NoteNaming naming)
{
    if (!spellsByKey(naming)) {
        TextList notes = spellFormula(formula, root.respelled(Spelling::Sharp).name());
        for (std::string& note : notes)
            note = writeNoteName(note, naming);
        return notes;
    }
    TextList notes;
    for (const SpelledNote& note : spellFormulaByKey(formula, root))
        notes.push_back(writeNote(note, naming));
    return notes;
}

std::string nameRoot(std::string_view formula, const Note& root, NoteNaming naming)
{
    if (!spellsByKey(naming))
        return writeNote(root, naming);
    return writeNote(keyRoot(formula, root), naming);
}

// Matching is by pitch-class index, so the first key-spelled note of that pitch class gives the
// letter. In Bb7, a sounding "#A" takes the formula's spelling of that pitch.
std::string nameInFormula(const Note& note, std::string_view formula, const Note& root, NoteNaming naming)
{
    if (spellsByKey(naming))
        for (const SpelledNote& spelled : spellFormulaByKey(formula, root))
            if (spelled.index() == note.index())
                return writeNote(spelled, naming);
    return writeNote(note, naming);
}

// Splits only at parentheses and commas, unlike spellFormula. A piece containing a blank stays
// whole and gets an empty note unless the table holds it as written.
DegreeLabelSet makeDegreeLabelSet(std::string_view formula, std::string_view sharpRoot)
{
    DegreeLabelSet set;
    for (const auto& piece : splitAt(formula, "(),"))
        set.push_back({piece, isKnownDegree(piece) ? spellDegree(piece, sharpRoot) : std::string()});
    return set;
}

namespace {

// The program's name of a note spelled by key, when it has one ("bE" for E flat, none for E sharp).
std::optional<std::string> programNameOf(const SpelledNote& note)
{
    const std::string name = writeNote(note, NoteNaming::Program);
    return isNoteName(name) ? std::optional<std::string>(name) : std::nullopt;
}

} // namespace

// The key root comes from the sharp name. A degree whose key spelling the program's names cannot
// write (programNameOf gives nothing, as for E sharp) keeps the note from the table spelling.
DegreeLabelSet makeDegreeLabelSet(std::string_view formula, std::string_view sharpRoot, NoteNaming naming)
{
    DegreeLabelSet set = makeDegreeLabelSet(formula, sharpRoot);
    if (!spellsByKey(naming))
        return set;
    const SpelledNote root = keyRoot(formula, Note::fromName(sharpRoot));
    for (DegreeNote& pair : set)
        if (isKnownDegree(pair.degree))
            if (const auto name = programNameOf(spellStep(root, degreeStep(pair.degree))))
                pair.note = *name;
    return set;
}

// Pairs with an empty note (unknown tokens) are left out, so the list can be shorter than the
// formula.
NoteList keyedNotes(std::string_view formula, std::string_view sharpRoot, NoteNaming naming)
{
    NoteList notes;
    for (const DegreeNote& pair : makeDegreeLabelSet(formula, sharpRoot, naming))
        if (!pair.note.empty())
            notes.push_back(Note::fromName(pair.note));
    return notes;
}

bool isLabelled(const DegreeLabelSet& set, std::string_view note)
{
    for (const auto& pair : set)
        if (pair.note == note)
            return true;
    return false;
}

// k runs 1..12 over entries a - 1 + k, which reach at most 23. A note counts when its sharp or
// flat name is in the list. "C,E,G" on "C" hits at k = 4, 7 and 12, giving 4, 3, 5. When the root
// is missing from the list, k = 12 never hits and the last distance up to the octave is not
// written. An empty list gives an empty string.
std::string successiveHalfSteps(std::string_view noteList, std::string_view root)
{
    const int a = rootIndex(root);
    std::string result;
    int prev = 0;
    for (int k = 1; k <= 12; ++k) {
        if (hasItem(noteList, pitch::twoOctaveSharp(a - 1 + k)) || hasItem(noteList, pitch::twoOctaveFlat(a - 1 + k))) {
            result += std::to_string(k - prev) + ',';
            prev = k;
        }
    }
    return result;
}

// a is the running position 1..12 above the root, and one subtraction wraps it. "4,3,5," makes a =
// 5, then 8, then 13 → 1, appending "3", "5", "1". A single step above 12 leaves a above 12 after
// the wrap, and chromaticDegree throws std::out_of_range.
std::string halfStepsToDegrees(std::string_view steps)
{
    std::string result = "1";
    int a = 1;
    for (const auto& piece : splitNonAlnum(steps)) {
        a += parseNumber(piece);
        if (a > 12)
            a -= 12;
        result += ',';
        result += pitch::chromaticDegree(a);
    }
    return result;
}

// k = 0 is the root itself, so a list that holds its root starts with "1,". Both names are checked
// at each place, so the list's spelling does not matter. Entries reach at most 22.
std::string intervalKey(std::string_view noteList, std::string_view root)
{
    const int a = rootIndex(root);
    std::string result;
    for (int k = 0; k <= 11; ++k)
        if (hasItem(noteList, pitch::twoOctaveSharp(a - 1 + k)) || hasItem(noteList, pitch::twoOctaveFlat(a - 1 + k)))
            result += std::to_string(k + 1) + ',';
    return result;
}

} // namespace fretlore

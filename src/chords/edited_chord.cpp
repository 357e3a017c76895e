/*
 * Keeps the seven degree rows of the note editor and converts them to and from a comma-separated
 * formula. load parses a formula into rows, the toggles edit single rows, and formula writes them
 * back. nameEditedChord spells that formula on the root and looks for a name there. If none is
 * found, it tries the other notes as roots, then builds the caption, the panel and the reset link.
 */
#include "chords/edited_chord.h"

#include "chords/chord_panel.h"
#include "music/chord_names.h"
#include "music/pitch.h"

#include <stdexcept>
#include <utility>

namespace fretlore {

const DegreeFlags& EditedChord::row(int degree) const
{
    if (degree < 1 || degree > kDegreeRows)
        throw std::out_of_range("degree row " + std::to_string(degree) + " outside 1..7");
    // Degree n lives at index n - 1.
    return rows_[static_cast<std::size_t>(degree - 1)];
}

// Goes through row so both share one range check; *this is non-const here, so the returned row may
// be written.
DegreeFlags& EditedChord::at(int degree) { return const_cast<DegreeFlags&>(std::as_const(*this).row(degree)); }

void EditedChord::clear() { rows_.fill(DegreeFlags{}); }

void EditedChord::load(std::string_view formula)
{
    // Clearing first makes a load replace the rows rather than merge into them.
    clear();
    // Splitting on parentheses makes "(5)" load like "5".
    for (const std::string& piece : splitAt(formula, " (),")) {
        int n = 0;
        bool digits = false;
        // Digits are gathered from anywhere in the piece: "#11" gives 11, and the loop stops once
        // n passes 99.
        for (char c : piece) {
            if (c >= '0' && c <= '9') {
                n = n * 10 + (c - '0');
                digits = true;
            }
            if (n > 99)
                break;
        }
        // 9, 11, 13 and 14 fold onto 2, 4, 6 and 7; 15 and above fold past row 7 and are skipped.
        if (n > 7)
            n -= 7;
        // Items without a degree number (or beyond the 14th) have no row.
        if (!digits || n < 1 || n > kDegreeRows)
            continue;
        DegreeFlags& flags = at(n);
        flags.present = true;
        // A "b" or "#" anywhere in the piece sets the flag, so "b9" flattens row 2.
        if (piece.find('b') != std::string::npos)
            flags.flat = true;
        if (piece.find('#') != std::string::npos)
            flags.sharp = true;
    }
}

void EditedChord::toggleFlat(int degree)
{
    DegreeFlags& flags = at(degree);
    flags.flat = !flags.flat;
    // Flat and sharp exclude each other: setting or clearing one always clears the other.
    flags.sharp = false;
}

void EditedChord::toggleSharp(int degree)
{
    DegreeFlags& flags = at(degree);
    flags.sharp = !flags.sharp;
    flags.flat = false;
}

void EditedChord::togglePresent(int degree)
{
    DegreeFlags& flags = at(degree);
    flags.present = !flags.present;
}

std::string EditedChord::formula() const
{
    std::string result;
    for (int n = 1; n <= kDegreeRows; ++n) {
        const DegreeFlags& flags = row(n);
        if (!flags.present)
            continue;
        std::string token = std::to_string(n);
        if (flags.flat)
            token = "b" + token;
        if (flags.sharp)
            token = "#" + token;
        // Degrees the spelling table does not know by these names.
        if (token == "b1")
            token = "7";
        else if (token == "#3")
            token = "4";
        else if (token == "b4")
            token = "3";
        else if (token == "#7")
            token = "1";
        result += token;
        // Every item is followed by a comma; no present row gives an empty string.
        result += ',';
    }
    return result;
}

EditedChordNaming nameEditedChord(const EditedChord& chord, std::string_view sharpRoot, std::string_view chordType)
{
    EditedChordNaming naming;
    const std::string root(sharpRoot);
    naming.formula = chord.formula();
    naming.notes = spellFormula(naming.formula, sharpRoot);
    const std::string noteList = join(naming.notes);
    naming.name = firstChordName(noteList, sharpRoot);
    const bool named = naming.name != kNoChord;

    // Nothing on the root: the first other note, in formula order, on which the notes are a chord.
    if (!named) {
        // Each note is tried in formula order, respelled with sharps; the root itself finds
        // nothing again and is passed over.
        for (const std::string& note : naming.notes) {
            const std::string other = respell(note, "#");
            const std::string found = firstChordName(noteList, other);
            // When no note names a chord, alternative ends as kNoChord, which still replaces the
            // caption below; with no notes at all it stays empty.
            naming.alternative = found;
            if (found != kNoChord) {
                // The name's leading "T" is replaced by the note and a blank: "T5" on F gives "F
                // 5".
                naming.alternative = other + " " + found.substr(1);
                break;
            }
        }
    }

    // An unnamed chord's kNoChord contains "no", so the panel shows the edited formula.
    naming.panel = namedChordFormulaPanel(naming.name, sharpRoot, naming.formula);
    naming.caption = named ? root + " " + naming.name.substr(1) : std::string(kNoChord);
    if (!naming.alternative.empty())
        naming.caption = naming.alternative;

    // Rebuilt in the chord list's "T" form, so it can be compared with chordType; an unnamed chord
    // reads "T" plus kNoChord.
    const std::string shown = "T" + (named ? naming.name.substr(1) : std::string(kNoChord));
    naming.resetShown = shown != chordType;
    if (naming.resetShown) {
        naming.resetCaption = "reset to ";
        // Each "T" becomes the root and a blank: "Tmaj7" on C gives "reset to C maj7".
        for (char c : chordType) {
            if (c == 'T')
                naming.resetCaption += root + " ";
            else
                naming.resetCaption += c;
        }
    }
    return naming;
}

} // namespace fretlore

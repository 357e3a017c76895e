#include "chords/chord_panel.h"

#include "chords/voicings.h"
#include "music/chords.h"
#include "music/pitch.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace fretlore {

namespace {

bool lessIgnoringCase(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

bool equalIgnoringCase(const std::string& a, const std::string& b)
{
    return !lessIgnoringCase(a, b) && !lessIgnoringCase(b, a);
}

// The voicing notes read as the caption reads them: items delimited by blanks and commas.
bool sounds(const TextList& voicingNotes, std::string_view note)
{
    const std::string sharp = respell(note, "#");
    const std::string flat = respell(note, "b");
    return std::any_of(voicingNotes.begin(), voicingNotes.end(),
                       [&](const std::string& item) { return item == sharp || item == flat; });
}

// "st", "nd", "rd" or "th" of the number formed by the degree's digits.
std::string ordinalLetters(std::string_view degree)
{
    std::string digits;
    for (char c : degree)
        if (c >= '0' && c <= '9')
            digits += c;
    std::string letters;
    for (char c : pitch::ordinal(parseNumber(digits)))
        if (c < '0' || c > '9')
            letters += c;
    return letters;
}

} // namespace

FormulaPanelRows chordFormulaPanel(std::string_view key, std::string_view sharpRoot)
{
    if (!isSharpRoot(sharpRoot))
        throw std::out_of_range("root \"" + std::string(sharpRoot) + "\" is not one of the twelve sharp-spelled roots");
    const std::string root(sharpRoot);
    const std::string formula = chordFormula(key);
    const std::string notes = join(spellFormula(formula, sharpRoot));
    return {
        "Formula in degrees of " + root + " Major scale",
        formula,
        "Formula in degrees of " + root + " Chromatic scale",
        trimCommas(chordIntervalKey(key)),
        "Successive half-steps(frets),zero on " + root,
        trimCommas(successiveHalfSteps(notes, sharpRoot)),
        "Notes",
        trimCommas(notes),
    };
}

std::string missingChordTones(const TextList& voicingNotes, std::string_view sharpRoot, const FormulaPanelRows& panel,
                              bool degreesStyle)
{
    // Blanks and commas inside an item would split it; the notes are read item by item.
    TextList items;
    for (const std::string& note : voicingNotes)
        for (std::string& piece : splitAt(note, " ,"))
            items.push_back(std::move(piece));

    TextList missing;
    const auto addMissing = [&missing](const std::string& tone) {
        const auto at = std::lower_bound(missing.begin(), missing.end(), tone, lessIgnoringCase);
        if (at == missing.end() || !equalIgnoringCase(*at, tone))
            missing.insert(at, tone);
    };

    if (!degreesStyle) {
        for (const std::string& note : splitAt(panel[kPanelNoteRow], " ,"))
            if (note != "x" && !sounds(items, note))
                addMissing(note);
        return join(missing);
    }

    for (const std::string& degree : splitAt(panel[kPanelDegreeRow], " (),"))
        if (!sounds(items, spellDegree(degree, sharpRoot)))
            addMissing(degree);
    std::string result;
    for (const std::string& degree : missing)
        result += degree + ordinalLetters(degree) + ',';
    return trimCommas(result);
}

std::string missingTonesCaption(std::string_view missing)
{
    return missing.empty() ? std::string() : "(without " + std::string(missing) + ")";
}

} // namespace fretlore

/*
 * Builds the four titled rows of the formula panel, each title naming the root. A catalogue chord
 * takes its formula and interval key from the catalogue, while an edited chord takes its interval
 * key from the notes spelled from its own formula. namedChordFormulaPanel chooses between the two
 * by the chord's name.
 */
#include "chords/chord_panel.h"

#include "chords/voicings.h"
#include "music/chords.h"
#include "music/pitch.h"

#include <stdexcept>

namespace fretlore {

FormulaPanelRows chordFormulaPanel(std::string_view key, std::string_view sharpRoot)
{
    // The root is checked before any title or spelling uses it.
    if (!isSharpRoot(sharpRoot))
        throw std::out_of_range("root \"" + std::string(sharpRoot) + "\" is not one of the twelve sharp-spelled roots");
    const std::string root(sharpRoot);
    const std::string formula = chordFormula(key);
    // One joined note list feeds both the half-step row and the notes row.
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

FormulaPanelRows editedChordFormulaPanel(std::string_view formula, std::string_view sharpRoot)
{
    if (!isSharpRoot(sharpRoot))
        throw std::out_of_range("root \"" + std::string(sharpRoot) + "\" is not one of the twelve sharp-spelled roots");
    const std::string root(sharpRoot);
    const std::string notes = join(spellFormula(formula, sharpRoot));
    // The edited formula ends with a comma, as EditedChord::formula writes it, so it is trimmed
    // here too.
    return {
        "Formula in degrees of " + root + " Major scale",
        trimCommas(formula),
        "Formula in degrees of " + root + " Chromatic scale",
        trimCommas(intervalKey(notes, sharpRoot)),
        "Successive half-steps(frets),zero on " + root,
        trimCommas(successiveHalfSteps(notes, sharpRoot)),
        "Notes",
        trimCommas(notes),
    };
}

FormulaPanelRows namedChordFormulaPanel(std::string_view name, std::string_view sharpRoot,
                                        std::string_view editedFormula)
{
    // Any name containing "no", such as "no chord" or one ending "(no3rd)", takes the edited path.
    if (name.find("no") != std::string_view::npos)
        return editedChordFormulaPanel(editedFormula, sharpRoot);
    return chordFormulaPanel(name, sharpRoot);
}

} // namespace fretlore

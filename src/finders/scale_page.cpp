/*
 * Turns a scale name and sharp root into the Scales page's texts. spellScale supplies the notes,
 * and the formula panel rows, the equivalent-scale rows and the caption are built from them.
 */
#include "finders/scale_page.h"

#include "music/pitch.h"
#include "music/scales.h"

namespace fretlore {

FormulaPanelRows scaleFormulaPanel(std::string_view scaleName, std::string_view sharpRoot)
{
    // One joined note list feeds both the half-step row and the Notes row, so the two always
    // describe the same spelling.
    const std::string notes = join(spellScale(scaleName, sharpRoot));
    return {
        "Formula in degrees of Major scale",
        std::string(scaleFormula(scaleName)),
        "Formula in degrees of Chromatic scale",
        trimCommas(scaleIntervalKey(scaleName)),
        "Formula in  half-steps (frets)",
        trimCommas(successiveHalfSteps(notes, sharpRoot)),
        "Notes",
        notes,
    };
}

std::vector<EquivalentScaleRow> equivalentScales(std::string_view scaleName, std::string_view sharpRoot)
{
    const TextList notes = spellScale(scaleName, sharpRoot);
    const std::string noteList = join(notes);
    std::vector<EquivalentScaleRow> rows;
    for (const auto& note : notes) {
        // A note of the scale that roots no catalogue scale adds neither rows nor a separator, so
        // empty groups never appear.
        const TextList names = scalesWithKey(noteList, note);
        for (const auto& name : names)
            rows.push_back({note, name, false});
        if (!names.empty())
            rows.push_back({" ", " ", true});
    }
    // Every group ends in a separator; the grid has none below the last group.
    if (!rows.empty())
        rows.pop_back();
    return rows;
}

std::string scaleCaption(std::string_view sharpRoot, std::string_view scaleName)
{
    std::string caption(sharpRoot);
    caption += ' ';
    caption += scaleName;
    return caption;
}

} // namespace fretlore

#include "progressions/progression_sheet.h"

#include "diagrams/chord_diagram.h"

namespace fretlore {

ChordSheet progressionSheet(const PlannedProgression& plan, const std::string& title, Paper paper)
{
    ChordSheet sheet;
    sheet.paper = paper;
    sheet.title = (title.empty() ? std::string() : title + " - ") + plan.key.name() +
                  (plan.neck.capo() > 0 ? ", capo " + std::to_string(plan.neck.capo()) : std::string());
    for (const PlannedChord& chord : plan.chords) {
        if (!chord.voicing())
            continue;
        ChordDiagramRequest request;
        request.voicing = *chord.voicing();
        request.neck = plan.neck;
        request.name = chord.symbol.text();
        request.root = chord.symbol.root.sharpName();
        sheet.boxes.push_back(chordDiagram(request));
    }
    return sheet;
}

} // namespace fretlore

/*
 * Builds a ChordDiagram, a description of what a printed box shows, from a voicing on a neck.
 * chordDiagram turns the voicing into frets counted from the capo with shapeOnNeck, picks the
 * window of fret rows, and asks fingerShape for a hand. It then fills the per-column marks, the
 * labelled dots and the barres. tuningCaption supplies the caption under the box, and
 * diagramLabelsFromName maps a name to a label kind. A single index-to-column map mirrors the
 * strings for a left-handed request, and marks, dots and barres all pass through it, so they
 * always agree.
 */
#include "diagrams/chord_diagram.h"

#include "fretboard/display_state.h"
#include "fretboard/model.h"
#include "fretboard/types.h"
#include "music/pitch.h"
#include "music/text.h"

#include <algorithm>
#include <numeric>

namespace fretlore {

namespace {

// The box never shows fewer than five fret rows, and a shape whose highest fret fits within them
// is drawn from the nut.
constexpr int kUsualRows = 5;
} // namespace

std::optional<DiagramLabels> diagramLabelsFromName(std::string_view name)
{
    if (name == "fingers")
        return DiagramLabels::Fingers;
    if (name == "notes")
        return DiagramLabels::Notes;
    if (name == "degrees")
        return DiagramLabels::Degrees;
    return std::nullopt;
}

// For example, baseFret 7 gives "7fr", while baseFret 1 gives an empty string because the nut is
// drawn instead.
std::string ChordDiagram::baseFretText() const { return hasNut() ? std::string() : std::to_string(baseFret) + "fr"; }

std::string tuningCaption(const Neck& neck, NoteNaming naming)
{
    const FretboardTypeInfo& board = neck.board();
    const Tuning& tuning = neck.tuning();
    std::string caption;
    // The open strings are listed only when the tuning's text differs from the fretboard type's
    // default tuning, so a capo on a default tuning yields only the capo part.
    if (tuning.text() != defaultTuning(neck.fretboardType()).text()) {
        // This walks the slots in the same order chordDiagram pairs slots with frets, so the
        // caption reads in the box's string order; a slot with no open note is written "x".
        for (int slot = board.lastSlot; slot >= board.firstSlot; --slot) {
            if (!caption.empty())
                caption += ' ';
            const auto& open = tuning.open(slot);
            caption += open ? writeNote(*open, naming) : "x";
        }
    }
    if (tuning.capo() > 0)
        caption += (caption.empty() ? "" : ", ") + std::string("capo ") + std::to_string(tuning.capo());
    return caption;
}

ChordDiagram chordDiagram(const ChordDiagramRequest& request)
{
    const Neck& neck = request.neck;
    const FretboardTypeInfo& board = neck.board();
    const Voicing& voicing = request.voicing;
    const Tuning& tuning = neck.tuning();
    const int capo = neck.capo();

    // Frets from the capo, lowest string first: the box is a capo chart, read as a player reads one.
    std::vector<int> frets;
    // A ShapeError is rethrown as DiagramError, so callers catch one type for any voicing the neck
    // cannot place.
    try {
        frets = shapeOnNeck(voicing, neck);
    } catch (const ShapeError& e) {
        throw DiagramError(e.what());
    }
    // This check runs after shapeOnNeck, so a shape error wins over a voicing that plays no
    // string.
    if (voicing.silent())
        throw DiagramError("the voicing plays no string");
    // slots[i] is the board slot of frets[i], which note and degree labels use to look up each
    // dot's note.
    std::vector<int> slots;
    for (int slot = board.lastSlot; slot >= board.firstSlot; --slot)
        slots.push_back(slot);

    ChordDiagram diagram;
    diagram.name = request.name;
    diagram.strings = board.stringCount();
    diagram.labels = request.labels;
    diagram.caption = tuningCaption(neck, request.naming);

    // Only fretted strings count here, and lowest stays 0 until the first one is seen, so open and
    // muted strings never move the window.
    int lowest = 0;
    int highest = 0;
    for (const int fret : frets) {
        if (fret <= 0)
            continue;
        lowest = lowest == 0 ? fret : std::min(lowest, fret);
        highest = std::max(highest, fret);
    }
    // For frets {x,3,2,0,1,0}, highest 3 ≤ 5 gives baseFret 1 and 5 rows. For frets spanning 3..9,
    // highest 9 > 5 gives baseFret 3 and rows max(5, 9−3+1) = 7. A voicing with no fretted string
    // gives baseFret 1 and 5 rows.
    diagram.baseFret = highest <= kUsualRows ? 1 : lowest;
    diagram.rows = std::max(kUsualRows, highest - diagram.baseFret + 1);

    // Without a hand, finger labels stay empty and the remark says why; note and degree labels are
    // unaffected.
    const std::optional<HandFingering> hand = fingerShape(frets, capo);
    if (!hand && request.labels == DiagramLabels::Fingers)
        diagram.remark = "no four-finger fingering";
    FretboardModel model;
    model.setTuning(tuning);
    // Degrees are worked out once for all the notes the voicing sounds, relative to request.root,
    // and each dot then looks up its own note.
    const DegreeLabelSet degrees = request.labels == DiagramLabels::Degrees
                                       ? labelDrawnNotes(join(model.voicingNotes(voicing)), request.root)
                                       : DegreeLabelSet{};

    const int count = static_cast<int>(frets.size());
    // This maps a string index (lowest string first) to its drawn column; with six strings, a
    // left-handed index 0 lands in column 5.
    const auto columnOf = [&](int index) { return request.leftHanded ? count - 1 - index : index; };
    // There is one mark per string, indexed by column, and fretted strings keep None.
    diagram.marks.assign(frets.size(), StringMark::None);
    for (int i = 0; i < count; ++i) {
        const int fret = frets[static_cast<std::size_t>(i)];
        const int column = columnOf(i);
        if (fret < 0) {
            diagram.marks[static_cast<std::size_t>(column)] = StringMark::Muted;
            continue;
        }
        if (fret == 0) {
            diagram.marks[static_cast<std::size_t>(column)] = StringMark::Open;
            continue;
        }
        DiagramDot dot;
        dot.column = column;
        // Rows count from baseFret, so fret 7 with baseFret 5 is row 3.
        dot.row = fret - diagram.baseFret + 1;
        const int slot = slots[static_cast<std::size_t>(i)];
        switch (request.labels) {
        case DiagramLabels::Fingers:
            if (hand)
                dot.label = std::to_string(hand->fingers[static_cast<std::size_t>(i)]);
            break;
        case DiagramLabels::Notes:
            // noteAt receives fret + capo because frets here are counted from the capo. Any naming
            // other than Program respells the note within the chord formula against the respelled
            // root.
            dot.label = model.noteAt(slot, fret + capo, request.spelling);
            if (request.naming != NoteNaming::Program)
                dot.label = nameInFormula(Note::fromName(dot.label), request.formula,
                                          Note::fromName(request.root).respelled(request.spelling), request.naming);
            break;
        case DiagramLabels::Degrees:
            dot.label = degreeOf(degrees, model.noteAt(slot, fret + capo));
            break;
        }
        // The barre test compares string indices before mirroring: a dot is in a barre when it
        // sits on the barre's fret and its index lies between first and last.
        if (hand)
            for (const HandBarre& barre : hand->barres)
                dot.inBarre = dot.inBarre || (fret == barre.fret && i >= barre.first && i <= barre.last);
        diagram.dots.push_back(dot);
    }
    // Dots are pushed in string order, which the left-handed map reverses, so sorting by column
    // keeps them left to right either way.
    std::sort(diagram.dots.begin(), diagram.dots.end(),
              [](const DiagramDot& a, const DiagramDot& b) { return a.column < b.column; });
    if (hand)
        for (const HandBarre& barre : hand->barres) {
            // The ends are mirrored and then ordered with min/max, since mirroring swaps which end
            // is leftmost.
            const int a = columnOf(barre.first);
            const int b = columnOf(barre.last);
            diagram.barres.push_back({barre.fret - diagram.baseFret + 1, std::min(a, b), std::max(a, b), barre.finger});
        }
    return diagram;
}

} // namespace fretlore

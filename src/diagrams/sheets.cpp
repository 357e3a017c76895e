/*
 * Turns requests into printable sheet descriptions and reads the short inputs they take.
 * readChordName splits a chord name into a root note and a suffix checked against the chord keys,
 * and paperFromName maps paper names. ChordSheet and BarSheet cut their boxes or rows into
 * fixed-size pages. scaleSheet marks every fret in the requested range whose note is a scale tone,
 * labelled by note or degree, with the formula panel's rows paired beneath. positionSheet turns
 * each position of a scale system into a box whose rows count down from the nut, the capo or the
 * fret above the position.
 */
#include "diagrams/sheets.h"

#include "finders/scale_page.h"
#include "fretboard/model.h"
#include "fretboard/types.h"
#include "music/chords.h"
#include "music/note_input.h"
#include "music/pitch.h"
#include "music/scales.h"
#include "music/text.h"

#include <algorithm>
#include <stdexcept>

namespace fretlore {

std::optional<ChordName> readChordName(std::string_view text, NoteNaming naming)
{
    // No suffix begins with "#" or "b", so a root is its longest prefix that names a note.
    for (std::size_t length = naming == NoteNaming::Program ? 2 : 5; length >= 1; --length) {
        // A text shorter than the prefix moves on to a shorter prefix rather than ending the
        // search, so "C" still reaches length 1.
        if (text.size() < length)
            continue;
        const auto note = readNoteName(text.substr(0, length), naming);
        if (!note)
            continue;
        const std::string_view suffix = text.substr(length);
        // An empty suffix stands for the major chord, so "C" gives the key "Tmaj". Every key
        // carries the leading "T".
        const std::string key = "T" + std::string(suffix.empty() ? "maj" : suffix);
        // The first prefix that names a note settles the root. A suffix that is no chord key ends
        // the search with nullopt; no shorter root is tried.
        if (!isChordKey(key))
            return std::nullopt;
        ChordName name;
        name.key = key;
        // The stored root is always respelled with sharps. spelling is Flat only when the note as
        // read begins with 'b'.
        name.root = respell(*note, "#");
        name.spelling = note->front() == 'b' ? Spelling::Flat : Spelling::Sharp;
        name.text = chordSymbol(key, *note);
        return name;
    }
    return std::nullopt;
}

std::optional<Paper> paperFromName(std::string_view name)
{
    if (name == "a4")
        return Paper::A4;
    if (name == "letter")
        return Paper::Letter;
    return std::nullopt;
}

int ChordSheet::pageCount() const
{
    // Ceiling division with a floor of one page, where kBoxesPerPage is 4 × 6 = 24: 0 boxes give 1
    // page, 24 give 1 and 25 give 2.
    return std::max(1, static_cast<int>((boxes.size() + kBoxesPerPage - 1) / kBoxesPerPage));
}

std::vector<ChordDiagram> ChordSheet::page(int index) const
{
    // Page 0 of an empty sheet is valid because pageCount() is at least 1, and it returns no
    // boxes.
    if (index < 0 || index >= pageCount())
        throw std::out_of_range("sheet page " + std::to_string(index) + " outside 0.." +
                                std::to_string(pageCount() - 1));
    // Both bounds are clamped to the box count, so the last page may be short: with 30 boxes, page
    // 1 holds boxes 24 to 29.
    const auto first = std::min(boxes.size(), static_cast<std::size_t>(index) * kBoxesPerPage);
    const auto last = std::min(boxes.size(), first + kBoxesPerPage);
    return {boxes.begin() + static_cast<std::ptrdiff_t>(first), boxes.begin() + static_cast<std::ptrdiff_t>(last)};
}

int BarSheet::pageCount() const
{
    // The same ceiling division over rows, six to a page: 7 rows give 2 pages and none give 1.
    return std::max(1, static_cast<int>((rows.size() + kBarSheetRows - 1) / kBarSheetRows));
}

std::vector<BarSheetRow> BarSheet::page(int index) const
{
    if (index < 0 || index >= pageCount())
        throw std::out_of_range("sheet page " + std::to_string(index) + " outside 0.." +
                                std::to_string(pageCount() - 1));
    // Clamped as for chord pages, so the last page holds only the rows that remain.
    const auto first = std::min(rows.size(), static_cast<std::size_t>(index) * kBarSheetRows);
    const auto last = std::min(rows.size(), first + kBarSheetRows);
    return {rows.begin() + static_cast<std::ptrdiff_t>(first), rows.begin() + static_cast<std::ptrdiff_t>(last)};
}

ScaleSheet scaleSheet(const ScaleSheetRequest& request)
{
    // An empty formula marks an unknown scale. The check comes first, so the error names the scale
    // before any other work is done.
    if (scaleFormula(request.scale).empty())
        throw std::invalid_argument("unknown scale \"" + request.scale + "\"");
    const Neck& neck = request.neck;
    const FretboardTypeInfo& board = neck.board();
    // firstFret equal to lastFret is accepted and gives a single fret column. lastFret may equal
    // the board's fret count.
    if (request.firstFret < 0 || request.lastFret > board.fretCount || request.firstFret > request.lastFret)
        throw std::invalid_argument("frets " + std::to_string(request.firstFret) + "-" +
                                    std::to_string(request.lastFret) + " do not lie within 0-" +
                                    std::to_string(board.fretCount));

    FormulaPanelRows panel = scaleFormulaPanel(request.scale, request.root);
    // The panel's degree and note rows name the scale's tones in the same order.
    const TextList degrees = splitAt(panel[kPanelDegreeRow], ",");
    // The note row is read before it may be rewritten below. Matching against fret notes therefore
    // uses the panel's own spelling, while labels may use the chosen naming.
    const TextList notes = splitAt(panel[kPanelNoteRow], ",");
    const std::string_view formula = scaleFormula(request.scale);
    const Note root = Note::fromName(request.root);
    const TextList written = nameFormula(formula, root, request.naming);
    // The panel's note row is replaced by the written names only in a naming other than the
    // program's.
    if (request.naming != NoteNaming::Program)
        panel[kPanelNoteRow] = join(written);

    ScaleSheet sheet;
    sheet.title = scaleCaption(nameRoot(formula, root, request.naming), request.scale);
    sheet.paper = request.paper;
    sheet.firstFret = request.firstFret;
    sheet.lastFret = request.lastFret;
    sheet.caption = tuningCaption(neck, request.naming);
    // Panel rows are paired as caption then value. An odd last row fails the row + 1 bound and is
    // dropped.
    for (std::size_t row = 0; row + 1 < panel.size(); row += 2)
        sheet.formula.emplace_back(panel[row], panel[row + 1]);

    FretboardModel model;
    model.setTuning(neck.tuning());
    const int rootIndex = noteIndex(request.root);
    // row counts from 0 at the board's first slot. The header draws row 0 as the highest string.
    for (int slot = board.firstSlot; slot <= board.lastSlot; ++slot) {
        const auto& open = neck.tuning().open(slot);
        const int row = slot - board.firstSlot;
        // A slot with no open note in the tuning is listed as "x" and gets no dots.
        sheet.strings.push_back(open ? writeNote(*open, request.naming) : "x");
        if (!open)
            continue;
        // Nothing behind a capo is played; the frets keep their numbers on the neck.
        for (int fret = std::max(request.firstFret, neck.firstPlayableFret()); fret <= request.lastFret; ++fret) {
            const int index = noteIndex(model.noteAt(slot, fret));
            // Frets and tones are compared by note index. The first matching tone makes the dot
            // and breaks the loop, so each fret gets at most one dot.
            for (std::size_t tone = 0; tone < notes.size(); ++tone) {
                if (noteIndex(notes[tone]) != index)
                    continue;
                // A dot is a root when its note index equals that of the requested root, at any
                // octave.
                ScaleSheetDot dot{row, fret, {}, index == rootIndex};
                // A degree label is used only when degrees are asked for and that tone has one.
                // Otherwise the dot takes the written name, or the panel's note if there is no
                // written name.
                dot.label = request.labels == ScaleLabels::Degrees && tone < degrees.size() ? degrees[tone]
                            : tone < written.size()                                         ? written[tone]
                                                                                            : notes[tone];
                sheet.dots.push_back(dot);
                break;
            }
        }
    }
    return sheet;
}

PositionSheet positionSheet(const PositionSheetRequest& request)
{
    if (scaleFormula(request.scale).empty())
        throw std::invalid_argument("unknown scale \"" + request.scale + "\"");
    const Neck& neck = request.neck;
    const PositionScale scale = catalogueScale(request.scale, request.root);
    const auto positions = scalePositions(scale, neck, request.system, request.numbering);

    PositionSheet sheet;
    sheet.title = scaleCaption(request.root, request.scale) + ": " + std::string(positionSystemName(request.system));
    sheet.paper = request.paper;
    // The caption explains the numbering: CAGED and the other systems differ only under root
    // numbering.
    sheet.caption = request.numbering == PositionNumbering::Root
                        ? (request.system == PositionSystem::Caged
                               ? "Numbered as the word CAGED: C 1, A 2, G 3, E 4, D 5."
                               : "Position 1 starts on the root on the lowest string, position 2 on the next note up.")
                        : "Numbered from the lowest on the neck.";
    sheet.caption += " Fingers: 1 index to 4 little finger; underlined, a stretch.";
    // The tuning is added only when tuningCaption returns text.
    if (const std::string tuning = tuningCaption(neck); !tuning.empty())
        sheet.caption += " " + tuning;

    // Slots are gathered from last to first, keeping only those with a string, so column 0 is the
    // board's last slot, the lowest string.
    std::vector<int> slots;
    for (int slot = neck.board().lastSlot; slot >= neck.board().firstSlot; --slot)
        if (neck.hasString(slot))
            slots.push_back(slot);
    for (const auto& position : positions) {
        PositionBox box;
        box.caption = position.title() + ": frets " + std::to_string(position.lowestFret) + "-" +
                      std::to_string(position.highestFret);
        box.strings = static_cast<int>(slots.size());
        // A position whose lowest fret is the capo's fret is open: the top line is that fret, and
        // its notes there sit in row 0. Otherwise the top line is the fret above the position; for
        // frets 3-8 that is topFret 2.
        const bool open = position.lowestFret == neck.capo();
        box.topFret = open ? neck.capo() : position.lowestFret - 1;
        // This also holds for a position that starts one fret above the capo, because its top line
        // then falls on the capo's fret and draws heavy.
        box.nut = box.topFret == neck.capo();
        // At least four rows are drawn. Frets 3-8 with topFret 2 give 6 rows.
        box.rows = std::max(4, position.highestFret - box.topFret);
        for (const auto& note : position.ascending()) {
            const auto column = std::find(slots.begin(), slots.end(), note.slot) - slots.begin();
            // A note's row is its fret minus topFret, so fret 3 under topFret 2 is row 1. A finger
            // of 0 or less leaves the label empty, and degree 0 marks the root.
            box.dots.push_back({static_cast<int>(column), note.fret - box.topFret,
                                note.finger > 0 ? std::to_string(note.finger) : std::string(), note.degree == 0,
                                note.stretch});
        }
        sheet.boxes.push_back(std::move(box));
    }
    return sheet;
}

} // namespace fretlore

#pragma once
// "Save chord diagram…" of the fretboard's pop-up menu: the voicing the fretboard shows, as a chord
// box in an SVG, PNG or PDF file. The dialog opens in the folder used last with the format used last,
// both kept in the preferences file ("export.folder", "export.format").

#include "diagrams/chord_diagram.h"

#include <QString>

#include <functional>
#include <optional>

class QPrinter;
class QWidget;

namespace fretlore {

struct Scene;

// The chord box of what the scene shows, named by the chord it sounds on the current root (by the
// chord identification's first name), labelled as the dots are (dots: fingers); nullopt when the
// fretboard shows notes, no string or a voicing the box cannot hold.
std::optional<ChordDiagram> shownChordDiagram(const Scene& scene);

// Asks for a file (chooseFile stands in for the dialog when given) and writes the box whole; a
// failure is told in a message that does not block the window. Returns whether a file was written.
bool saveChordDiagram(QWidget* parent, const Scene& scene, const std::function<QString()>& chooseFile = {});

// "Print chord diagram…": the print dialog, then the box printed. Returns whether it was printed.
bool printChordDiagram(QWidget* parent, const Scene& scene);
// The box at the top of one page, at twice its size or as large as the page allows when that is less.
bool printChordBox(QPrinter& printer, const ChordDiagram& diagram);

} // namespace fretlore

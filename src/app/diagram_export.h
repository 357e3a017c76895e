#pragma once
// "Save chord diagram…" of the fretboard's pop-up menu: the voicing the fretboard shows, as a chord
// box in an SVG, PNG or PDF file. The dialog opens in the program's export folder with the format
// used last, both kept in the preferences ("export.format").

#include "diagrams/chord_diagram.h"
#include "diagrams/sheets.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QPrinter;
class QWidget;

namespace fretlore {

class Preferences;
struct Scene;

// The chord box of what the scene shows, named by the chord it sounds on the current root (by the
// chord identification's first name), labelled as the dots are (dots: fingers); nullopt when the
// fretboard shows notes, no string or a voicing the box cannot hold.
std::optional<ChordDiagram> shownChordDiagram(const Scene& scene);
// The chord box of a voicing on the scene's neck under the given name, labelled as the dots are;
// nullopt for a voicing the box cannot hold. Note labels are written in the scene's naming, spelled
// from the chord's formula where that naming spells by key.
std::optional<ChordDiagram> chordDiagramOn(const Scene& scene, const Voicing& voicing, const std::string& name,
                                           const std::string& formula = {});

// Asks for a file (chooseFile stands in for the dialog when given) and writes the box whole; a
// failure is told in a message that does not block the window. Returns whether a file was written.
bool saveChordDiagram(QWidget* parent, const Scene& scene, Preferences& preferences,
                      const std::function<QString()>& chooseFile = {});

// "Print chord diagram…": the print dialog, then the box printed. Returns whether it was printed.
bool printChordDiagram(QWidget* parent, const Scene& scene);
// The box at the top of one page, at twice its size or as large as the page allows when that is less.
bool printChordBox(QPrinter& printer, const ChordDiagram& diagram);

// The chords ticked in the position grid for a sheet, in the order they were ticked, kept for the
// session. Each keeps its box as it was drawn when ticked, so that a later change of neck or dot
// style does not change what was chosen.
struct SheetChord {
    ChordDiagram diagram;
    std::string line;  // the voicing
    Neck neck; // the one the voicing was ticked on

    // The same chord and voicing on the same neck.
    bool sameAs(const SheetChord& other) const;
};

class ChordSheetList {
public:
    bool empty() const { return chords_.empty(); }
    int size() const { return static_cast<int>(chords_.size()); }
    const std::vector<SheetChord>& chords() const { return chords_; }
    bool contains(const SheetChord& chord) const;
    // Adds the chord at the end, or takes it off when it is there. Returns whether it is there now.
    bool toggle(const SheetChord& chord);
    void clear() { chords_.clear(); }
    ChordSheet sheet(const std::string& title, Paper paper) const;
    // The title the sheet was last saved or printed with, offered for the next print: "Chord sheet"
    // before the first.
    const QString& title() const { return title_; }
    void setTitle(const QString& title) { title_ = title; }

private:
    std::vector<SheetChord> chords_;
    QString title_ = QStringLiteral("Chord sheet");
};

// The ticked voicing of a grid cell on the scene's neck, named by the chord the page shows; nullopt
// when the box cannot hold it.
std::optional<SheetChord> sheetChord(const Scene& scene, const Voicing& voicing, const std::string& name);

// "Save sheet…": asks for a PDF or SVG file (chooseFile stands in for the dialog when given) and
// writes the sheet whole, titled by the file's name, on the paper of the user's region. The folder
// is remembered as the export folder, the format as "sheet.format". Returns whether a file was
// written.
bool saveChordSheet(QWidget* parent, ChordSheetList& list, Preferences& preferences,
                    const std::function<QString()>& chooseFile = {});
// "Save sheet…" of a sheet in rows of bars that its caller makes for the file's name (as a title) and
// the paper of the user's region, asked for and written as saveChordSheet does.
bool saveMadeChordSheet(QWidget* parent, const std::function<BarSheet(const std::string& title, Paper paper)>& make,
                        Preferences& preferences, const std::function<QString()>& chooseFile = {});
// "Save sheet…" of the Scales page: every position of the shown system as boxes with fingers,
// asked for and written as saveChordSheet does.
bool savePositionSheet(QWidget* parent, PositionSheetRequest request, Preferences& preferences,
                       const std::function<QString()>& chooseFile = {});
// "Print sheet…": asks for the sheet's title (askTitle stands in for that dialog when given; nullopt
// is a cancel), then the print dialog (choosePrinter stands in for it), then the sheet's pages
// under that title. Returns whether it was printed.
bool printChordSheet(QWidget* parent, ChordSheetList& list,
                     const std::function<std::optional<QString>(const QString& suggested)>& askTitle = {},
                     const std::function<bool(QPrinter& printer)>& choosePrinter = {});
// The pages on the printer, each scaled to its paper.
bool printSheetPages(QPrinter& printer, const ChordSheet& sheet);

} // namespace fretlore

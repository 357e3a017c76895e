#pragma once
// The chord browser, shared by the pages "Chords", "Chords +" and "Arpeggios": the
// chord families on the left, the chord's name, the tones a shown voicing leaves out and the formula
// panel in the middle, and the position grid on the right, whose cells draw their voicings on the
// fretboard.
//
// The page remembers one grid cell for "Chords" and one for "Chords +", so that moving between the
// two pages or changing an option shows the same voicing again; a new root or chord type starts
// over at the first cell (on "Chords" at the open voicing when there is one).

#include "chords/chord_panel.h"
#include "chords/positions.h"

#include <QPoint>
#include <QRect>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QCheckBox;
class QLabel;

namespace fretlore {

struct DrawingState;
class ArpeggioEditor;
class ChartStore;
class ChordShapeView;
class FamilyAccordion;
class FormulaPanel;
class FretboardController;
class GaugeBar;
class PositionChoice;
class StringGrid;

class ChordPage : public QWidget {
    Q_OBJECT

public:
    static constexpr int kGridColumnWidth = 85;
    static constexpr int kGridRowHeight = 16;
    static constexpr int kGridRows = 16; // rows in view

    // Builds the page on its parent (the chord browser's sheet) and fills the family accordion.
    ChordPage(const DrawingState& state, FretboardController* fretboard, std::shared_ptr<const ChartStore> charts,
              QWidget* parent = nullptr);
    ~ChordPage() override;

    // A click on a chord type label (or the re-selection of the current one): names the chord on the
    // current root, fills the formula panel and, on "Chords" and "Chords +", the position grid, and
    // draws the remembered voicing.
    void selectChordType(QLabel* label);
    // The same with the current chord type label: after a page switch or a new root.
    void reselectChordType();
    // The user's selection of a grid cell (a mouse press there); empty cells are refused.
    bool pressCell(int column, int row);

    // The missing-tones caption and the chord box of the shown voicing: on "Chords" and "Chords +"
    // only, where the fretboard shows a voicing of the grid.
    void setVoicingDetailsVisible(bool visible);
    // The note editor and the hint over the position grid: on "Arpeggios" only.
    void setArpeggioEditorVisible(bool visible);
    // Names the edited tones on the current root and draws them: after every press in the editor
    // and whenever a chord type is chosen on "Arpeggios".
    void evaluateEditor();
    // What a double-click on the position grid does: the synth pad button's action.
    void setSynthPadAction(std::function<void()> action) { synthPad_ = std::move(action); }

    // The sheet's check boxes: with a query installed, every voicing cell of the grid has a box at
    // its right end, ticked when the query says the cell's voicing is on the sheet. A click on the
    // box asks for the change (sheetTickToggled) and leaves the current cell where it is; the sheet
    // itself is kept by the window, which calls refreshSheetTicks once it has changed.
    void setSheetTicks(std::function<bool(int column, int row)> onSheet);
    void refreshSheetTicks();
    bool sheetTicked(int column, int row) const;
    // The check box of a cell in the grid's coordinates; nullopt for a cell without a voicing.
    std::optional<QRect> sheetTickRect(int column, int row) const;

    // "Most playable first" on "Chords +": the voicings of each position ordered by what they cost
    // the hand instead of by their text. Off at first; the window remembers it.
    void setMostPlayableFirst(bool on);
    bool mostPlayableFirst() const;
    QCheckBox* mostPlayableFirstBox() const { return playableFirst_; }

    FamilyAccordion* accordion() const { return accordion_; }
    StringGrid* positionGrid() const { return grid_; }
    GaugeBar* gridScrollBar() const { return gridBar_; }
    FormulaPanel* formulaPanel() const { return formula_; }
    QLabel* chordNameLabel() const { return chordName_; }
    QLabel* missingTonesLabel() const { return missingTones_; }
    QLabel* gridCaption() const { return gridCaption_; }
    ChordShapeView* shapeView() const { return shape_; }
    ArpeggioEditor* arpeggioEditor() const { return editor_; }
    QLabel* arpeggioHint() const { return arpeggioHint_; }
    // The arpeggio's position choice: on "Arpeggios" only.
    PositionChoice* positionChoice() const { return positionChoice_; }
    // The next (+1) or previous (-1) position of the arpeggio, on "Arpeggios".
    void stepPosition(int direction);
    // The hidden label that stands for "maj" until the user picks a chord type.
    QLabel* startLabel() const { return startLabel_; }
    QLabel* selectedLabel() const;

    const PositionGrid& positions() const { return positions_; }
    // The remembered cell of the generated grid ("Chords") or of the chart grid ("Chords +"), column
    // then row.
    QPoint rememberedCell(bool chart) const;
    const std::string& lastChordType() const { return lastChordType_; }
    const std::string& lastChordId() const { return lastChordId_; }
    // Set when the chord type changed since the note editor of "Arpeggios" was last loaded.
    bool editorNeedsReload() const { return editorNeedsReload_; }
    void setEditorLoaded() { editorNeedsReload_ = false; }

signals:
    // A chord type was selected; key is "T" and the suffix.
    void chordTypeSelected(const QString& key);
    // The user clicked the sheet's check box of a voicing cell.
    void sheetTickToggled(int column, int row);
    // The user turned "most playable first" on or off.
    void mostPlayableFirstToggled(bool on);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void showPositions(const PositionGrid& positions);
    void reselectCell();
    bool gridSelectCell(int column, int row);
    // The fretboard drew a voicing: on a chord page the caption and the chord box follow it.
    void followShownVoicing();
    int chordPageIndex() const;
    // The reset link and a double-click on a chord label on "Arpeggios": the chord type's own tones.
    void discardEdits(QLabel* label);

    const DrawingState& state_;
    FretboardController* fretboard_;
    std::shared_ptr<const ChartStore> charts_;
    std::function<void()> synthPad_;
    std::function<bool(int, int)> onSheet_;

    FamilyAccordion* accordion_ = nullptr;
    QLabel* startLabel_ = nullptr;
    QLabel* header_ = nullptr;
    QLabel* chordName_ = nullptr;
    QLabel* missingTones_ = nullptr;
    FormulaPanel* formula_ = nullptr;
    QLabel* gridCaption_ = nullptr;
    StringGrid* grid_ = nullptr;
    GaugeBar* gridBar_ = nullptr;
    ChordShapeView* shape_ = nullptr;
    ArpeggioEditor* editor_ = nullptr;
    QLabel* arpeggioHint_ = nullptr;
    QCheckBox* playableFirst_ = nullptr;
    PositionChoice* positionChoice_ = nullptr;

    PositionGrid positions_;
    FormulaPanelRows panelRows_{};
    std::array<QPoint, 2> remembered_{QPoint(0, 0), QPoint(0, 0)};
    std::string lastChordId_;
    std::string lastChordType_;
    bool rebuilding_ = false;
    bool editorNeedsReload_ = true;
};

} // namespace fretlore

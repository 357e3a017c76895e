#pragma once
// The Scales page: the eight scale families on the left; on the right the chosen
// scale's caption, formula panel and equivalent scales ("scalePanel"), or the Scale to Chords panel
// laid over them. Choosing a scale draws it on the fretboard over the string mask and fret range.

#include <QString>
#include <QWidget>

#include <string>

class QLabel;

namespace fretlore {

class FamilyAccordion;
class FormulaPanel;
class FretboardController;
class PositionChoice;
class GaugeBar;
class ScaleChordsPanel;
class StringGrid;

class ScalesPage : public QWidget {
    Q_OBJECT

public:
    explicit ScalesPage(FretboardController* fretboard, QWidget* parent = nullptr);

    // A scale label was clicked (or is re-applied): it becomes the current scale label, the panels
    // are filled for it on the current root, the Scales page draws it, and the Scale to Chords
    // table follows it while that panel is shown.
    void scaleClicked(QLabel* label);
    // The click again with the current scale label: on entering the page and after a root change.
    void reselectScale();
    // The "Scale to Chords" page button shows the panel, "Scales" hides it.
    void setScaleToChordsVisible(bool visible);
    bool scaleToChordsVisible() const;

    QString currentScale() const;
    QLabel* currentScaleLabel() const;

    FamilyAccordion* accordion() const { return accordion_; }
    QLabel* caption() const { return caption_; }
    FormulaPanel* formulaPanel() const { return formula_; }
    StringGrid* equivalentGrid() const { return equivalent_; }
    GaugeBar* equivalentBar() const { return equivalentBar_; }
    ScaleChordsPanel* scaleChords() const { return chords_; }
    PositionChoice* positionChoice() const { return positions_; }
    // The next (+1) or previous (-1) position of the shown scale.
    void stepPosition(int direction);

private:
    void fillEquivalentScales(const std::string& scaleName);
    void followEquivalentGrid();
    // The positions of the current scale on the neck as it is now, and the fretboard's marks.
    void updatePositions();
    void drawCurrentScale();

    FretboardController* fretboard_;
    FamilyAccordion* accordion_;
    QLabel* startLabel_; // the hidden label that stands for "Major (Ionian)" until a scale is clicked
    QWidget* scalePanel_;
    QLabel* caption_;
    FormulaPanel* formula_;
    StringGrid* equivalent_;
    GaugeBar* equivalentBar_;
    ScaleChordsPanel* chords_;
    PositionChoice* positions_;
};

} // namespace fretlore

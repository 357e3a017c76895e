#pragma once
// The Scale to Chords panel ("scaleToChords"), laid over the formula panel and the equivalent scales of
// the Scales page: the chords built on every note of the current scale, bright where all of their
// notes lie in the scale. Choosing a bright chord lays its notes over the scale on the fretboard as
// translucent red discs, without changing what a redraw repeats.

#include "finders/scale_chords.h"

#include <QWidget>

#include <string>
#include <string_view>

class QCheckBox;
class QLabel;
class QScrollBar;

namespace fretlore {

class FretboardController;
class GaugeBar;
class ScaleChordsGrid;

class ScaleChordsPanel : public QWidget {
    Q_OBJECT

public:
    // The grid and its vertical scroll bar, ending clear of the window's right edge.
    static constexpr int kWidth = 602;
    // The page control reaches below the window: only its upper 316 rows are ever in view.
    static constexpr int kHeight = 316;

    explicit ScaleChordsPanel(FretboardController* fretboard, QWidget* parent = nullptr);

    // Fills the table for the scale on the current root, with the basic chords or all of them as
    // "show all chords" says, and sets the caption.
    void refresh(std::string_view scaleName);
    // A scale click forgets which chords fit until the table is filled again.
    void clearFits();

    const ScaleChordsTable& table() const { return table_; }
    // Whether the cell is drawn bright (and would lay its chord over the scale).
    bool fitFlag(int column, int row) const;
    // Set by a press in the table, cleared by every fill; the current cell is highlighted only with it.
    bool clickMark() const { return clickMark_; }

    ScaleChordsGrid* grid() const { return grid_; }
    GaugeBar* verticalBar() const { return verticalBar_; }
    QScrollBar* horizontalBar() const { return horizontalBar_; }
    QCheckBox* showAllBox() const { return showAll_; }
    QLabel* caption() const { return caption_; }

signals:
    // A double click in the table: what the synth pad button does.
    void doubleClicked();

private:
    void fill();
    void chooseCell(int column, int row);
    void paintCell(QPainter& painter, int column, int row, const QRect& rect, bool current) const;
    void followGrid();

    FretboardController* fretboard_;
    QLabel* caption_;
    QCheckBox* showAll_;
    ScaleChordsGrid* grid_;
    GaugeBar* verticalBar_;
    QScrollBar* horizontalBar_;
    QLabel* hint_;

    std::string scaleName_;
    ScaleChordsTable table_;
    bool fitsCleared_ = false;
    bool clickMark_ = false;
};

} // namespace fretlore

/*
 * Fills a `ScaleChordsTable` for a scale and root, shows it in a `ScaleChordsGrid`, and paints
 * cells bright or dim according to whether each chord fits the scale. Both scroll bars drive the
 * grid. The grid reports its position back through `followGrid`, and signal blockers stop the two
 * directions from feeding each other. Choosing a cell redraws the scale on the fretboard and then
 * overlays the chord's notes. `fill` rebuilds the table and resets the two flags: `fitsCleared_`
 * turns off every bright cell and overlay until the next fill, and `clickMark_` allows the current
 * cell to be highlighted after a press.
 */
#include "finders/qt/scale_chords_panel.h"

#include "finders/qt/scale_chords_grid.h"
#include "fretboard/qt/fretboard_controller.h"
#include "fretboard/qt/fretboard_view.h"
#include "widgets/gauge_bar.h"
#include "widgets/page_style.h"

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>

namespace fretlore {

namespace {

// The table's colours.
const QColor kDarkRed(127, 3, 3);
const QColor kSilver(192, 192, 192);
// Chords that do not fit: dimmer than the silver, still readable.
const QColor kDimText(126, 126, 126);
// Background of the current cell after a press when its chord does not fit.
const QColor kNearBlack(16, 16, 16);

// Just below the caption row, which spans y 3 to 27.
constexpr int kGridTop = 30;
// The header and fifteen chords.
constexpr int kGridHeight = 16 * ScaleChordsGrid::kRowHeight + 2;
// Space between the grid's bottom edge and the horizontal scroll bar.
constexpr int kBarGap = 2;

} // namespace

ScaleChordsPanel::ScaleChordsPanel(FretboardController* fretboard, QWidget* parent)
    : QWidget(parent), fretboard_(fretboard), caption_(new QLabel(QStringLiteral("Chord name"), this)),
      showAll_(new QCheckBox(QStringLiteral("show all chords"), this)), grid_(new ScaleChordsGrid(this)),
      verticalBar_(new GaugeBar(this)), horizontalBar_(new QScrollBar(Qt::Horizontal, this)), hint_(new QLabel(this))
{
    setObjectName(QStringLiteral("scaleToChords"));
    setAutoFillBackground(true);
    setPalette(style::blackPalette(palette()));
    // 602 by 316 pixels, the panel's fixed size.
    resize(kWidth, kHeight);

    caption_->setObjectName(QStringLiteral("scaleToChordsCaption"));
    style::makeCaption(caption_);
    caption_->setGeometry(0, 3, 440, 24);

    showAll_->setObjectName(QStringLiteral("showAllChordsBox"));
    style::makeCheckBox(showAll_);
    // Right-aligned with the grid: 586 - 140 = 446.
    showAll_->setGeometry(ScaleChordsGrid::kWidth - 140, 5, 140, 20);
    // Puts the box to the right of its text.
    showAll_->setLayoutDirection(Qt::RightToLeft);

    grid_->setGeometry(0, kGridTop, ScaleChordsGrid::kWidth, kGridHeight);
    QFont cellFont = style::uiFont(11);
    grid_->setFont(cellFont);
    // The grid passes table coordinates, with row 0 as the header.
    grid_->setDrawCell([this](QPainter& p, int column, int row, const QRect& rect, bool current) {
        paintCell(p, column, row, rect, current);
    });

    verticalBar_->setObjectName(QStringLiteral("scaleChordsVerticalBar"));
    verticalBar_->setGeometry(ScaleChordsGrid::kWidth + 4, kGridTop, 12, kGridHeight);
    // Starts at 1 because the grid counts its top row in table rows, with the first chord row as
    // row 1.
    verticalBar_->setRange(1, 1);
    verticalBar_->setLargeChange(8);
    verticalBar_->hide();

    horizontalBar_->setObjectName(QStringLiteral("scaleChordsHorizontalBar"));
    style::makeHorizontalBar(horizontalBar_);
    horizontalBar_->setGeometry(0, kGridTop + kGridHeight + kBarGap, ScaleChordsGrid::kWidth, 12);
    // Stays empty until `fill` sets the real range.
    horizontalBar_->setRange(0, 0);
    horizontalBar_->hide();

    hint_->setObjectName(QStringLiteral("ScaleChordsHint"));
    style::makeHint(hint_);
    hint_->setText(QStringLiteral("Bright chords use only notes of the scale: click one to see it over the scale, "
                                  "double-click to hear it."));
    // y = 30 + 258 + 2 + 12 = 302, so the 14-pixel hint ends exactly at the panel height of 316.
    hint_->setGeometry(0, kGridTop + kGridHeight + kBarGap + 12, ScaleChordsGrid::kWidth, 14);

    connect(grid_, &ScaleChordsGrid::cellSelected, this, &ScaleChordsPanel::chooseCell);
    connect(grid_, &ScaleChordsGrid::mousePressed, this, [this](Qt::MouseButton button) {
        // A right-button press does not turn on the current-cell highlight.
        if (button == Qt::RightButton)
            return;
        // Set on every other press and cleared only by `fill`; the repaint makes the highlight
        // appear at once.
        clickMark_ = true;
        grid_->repaintCells();
    });
    connect(grid_, &ScaleChordsGrid::doubleClicked, this, &ScaleChordsPanel::doubleClicked);
    connect(grid_, &ScaleChordsGrid::topLeftChanged, this, &ScaleChordsPanel::followGrid);
    // The bars move the grid here, and `followGrid` moves the bars back with their signals
    // blocked, so no loop forms.
    connect(verticalBar_, &GaugeBar::changed, grid_, &ScaleChordsGrid::setTopRow);
    connect(horizontalBar_, &QScrollBar::valueChanged, grid_, &ScaleChordsGrid::setLeftColumn);
    // Like every check box of the window, its handler runs on each change of state.
    connect(showAll_, &QCheckBox::toggled, this, [this] {
        // Focus returns to the fretboard only when its view exists and is visible.
        if (fretboard_->view() && fretboard_->view()->isVisible())
            fretboard_->view()->setFocus();
        fill();
    });
}

void ScaleChordsPanel::refresh(std::string_view scaleName)
{
    // Kept so that toggling "show all chords" can rebuild the table without a new name.
    scaleName_ = std::string(scaleName);
    fill();
    // The caption uses the same root as the table just filled.
    caption_->setText(QString::fromStdString(scaleChordsCaption(fretboard_->state().currentRoot, scaleName_)));
}

void ScaleChordsPanel::clearFits()
{
    // While this is set, `fitFlag` is false for every cell and `chooseCell` overlays nothing.
    fitsCleared_ = true;
    grid_->repaintCells();
}

bool ScaleChordsPanel::fitFlag(int column, int row) const
{
    // Row 0 is the header and is never bright.
    return !fitsCleared_ && row > 0 && table_.fits(column, row);
}

void ScaleChordsPanel::fill()
{
    // A new table is built each time from the scale, the current root and the check box state.
    table_ = ScaleChordsTable(scaleName_, fretboard_->state().currentRoot, showAll_->isChecked());
    fitsCleared_ = false;
    clickMark_ = false;

    grid_->setSize(table_.columnCount(), table_.rowCount());
    for (int column = 0; column < table_.columnCount(); ++column)
        for (int row = 0; row < table_.rowCount(); ++row)
            grid_->setCell(column, row, QString::fromStdString(table_.text(column, row)));

    {
        // The bars' signals are blocked while the grid and the ranges are reset, so that range
        // clamping cannot push values back into the grid.
        const QSignalBlocker blockVertical(verticalBar_);
        const QSignalBlocker blockHorizontal(horizontalBar_);
        grid_->setLeftColumn(0);
        grid_->setTopRow(1);
        // At least 1, so the handle size below never divides by zero. For example, a 258-pixel bar
        // with 15 rows in view and 30 chord rows gives a handle of 129.
        const int rows = std::max(table_.rowCount() - 1, 1);
        // `maximumTopRow` is already in table rows, matching the range start of 1.
        verticalBar_->setRange(1, grid_->maximumTopRow());
        verticalBar_->setHandleSize(verticalBar_->height() * grid_->visibleRowCount() / rows);
        // The table decides whether each bar shows, not the ranges just set.
        verticalBar_->setVisible(table_.showsVerticalScrollBar());
        horizontalBar_->setRange(0, grid_->maximumLeftColumn());
        horizontalBar_->setPageStep(ScaleChordsGrid::kVisibleColumns);
        horizontalBar_->setVisible(table_.showsHorizontalScrollBar());
    }
    // The bars take the grid's freshly reset position.
    followGrid();
    grid_->repaintCells();
}

void ScaleChordsPanel::chooseCell(int column, int row)
{
    ScaleChordSelection selection = selectScaleChord(table_, column, row);
    // After a scale click, no chord is laid over the scale until the next fill.
    if (fitsCleared_)
        selection.notes.clear();
    // The scale comes back first, drawn afresh rather than as a redraw so that the keyboard strip
    // drops the keys of a chord laid over it before; a fitting chord then lies on top until the next
    // redraw. A chord that does not fit adds nothing: the fretboard and the strip show the scale.
    const DisplayState& display = fretboard_->state().display;
    // Scales and Arpeggios modes draw their shown notes again; every other mode only redraws.
    if (display.mode == DisplayMode::Scales || display.mode == DisplayMode::Arpeggios)
        fretboard_->drawNotes(NoteList(shownNotes(display))); // a copy: the drawing records it again
    else
        fretboard_->redraw();
    // Only a chord with notes is overlaid; otherwise the scale alone stays.
    if (!selection.notes.empty())
        fretboard_->drawNotesOverlay(parseNoteList(join(selection.notes)));
}

void ScaleChordsPanel::paintCell(QPainter& p, int column, int row, const QRect& rect, bool current) const
{
    // Reads the text stored in the grid, which `fill` copied from the table.
    const QString text = grid_->cell(column, row);
    QFont font = grid_->font();
    if (row == 0) {
        p.fillRect(rect, kDarkRed);
        // The header is drawn demi-bold in silver on dark red.
        font.setWeight(QFont::DemiBold);
        p.setFont(font);
        p.setPen(kSilver);
    } else {
        const bool fits = fitFlag(column, row);
        QColor background = Qt::black;
        // The current cell is highlighted only after a press in the table: dark red when it fits,
        // near black when it does not.
        if (current && clickMark_)
            background = fits ? kDarkRed : kNearBlack;
        p.fillRect(rect, background);
        p.setFont(font);
        p.setPen(fits ? kSilver : kDimText);
    }
    // Text is inset 2 pixels from the left and top and 1 pixel from the right.
    p.drawText(rect.adjusted(2, 2, -1, 0), Qt::AlignLeft | Qt::AlignTop, text);
}

void ScaleChordsPanel::followGrid()
{
    const QSignalBlocker blockVertical(verticalBar_);
    const QSignalBlocker blockHorizontal(horizontalBar_);
    // Blocked, so that moving the bars does not call `setTopRow` or `setLeftColumn` back on the
    // grid.
    verticalBar_->setPosition(grid_->topRow());
    horizontalBar_->setValue(grid_->leftColumn());
}

} // namespace fretlore

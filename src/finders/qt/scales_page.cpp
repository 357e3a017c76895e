/*
 * Builds the Scales page: an accordion of scale families on the left, and on the right a panel
 * with the scale's caption, formula, a hint about narrowing the fretboard, a position chooser and
 * an equivalent-scales grid with its own gauge bar. A Scale to Chords panel covers the right-hand
 * panel when shown. A click in the accordion goes through `scaleClicked`, which updates every
 * right-hand part, recomputes positions and draws the scale. Drawing and position marks happen
 * only while `policy.scales()` holds. Neck changes rebuild the positions and draw the scale again.
 */
#include "finders/qt/scales_page.h"
#include "support/qt_text.h"

#include "finders/qt/scale_chords_panel.h"
#include "finders/qt/scale_drawing.h"
#include "finders/scale_page.h"
#include "fretboard/qt/fretboard_controller.h"
#include "music/pitch.h"
#include "music/scales.h"
#include "positions/qt/position_choice.h"
#include "widgets/family_accordion.h"
#include "widgets/formula_panel.h"
#include "widgets/gauge_bar.h"
#include "widgets/page_style.h"
#include "widgets/string_grid.h"

#include <QLabel>
#include <QPainter>

namespace fretlore {

namespace {

// Widths of the two equivalent-scale columns, together 214 pixels.
constexpr int kScaleColumn = 24;
constexpr int kNameColumn = 190;
constexpr int kEquivalentRowHeight = 16;

// The equivalent scales grid's colours.
const QColor kNoteBackground(127, 3, 3);
const QColor kSeparator(48, 48, 48);
const QColor kText(226, 226, 226);

// The panels on the right start here, clear of the family list and its scroll bar.
constexpr int kPanelLeft = 180;

// Shorthand for converting page text to a QString.
QString text(std::string_view s) { return toQString(s); }

// Converts each scale family's title and members to QStrings, in the order `scaleFamilies` gives
// them.
std::vector<AccordionFamily> scaleFamilyList()
{
    std::vector<AccordionFamily> families;
    for (const ScaleFamily& family : scaleFamilies()) {
        AccordionFamily built{text(family.title), {}};
        for (std::string_view member : family.members)
            built.members << text(member);
        families.push_back(std::move(built));
    }
    return families;
}

} // namespace

ScalesPage::ScalesPage(FretboardController* fretboard, QWidget* parent)
    : QWidget(parent), fretboard_(fretboard),
      accordion_(new FamilyAccordion(
          scaleFamilyList(),
          {QStringLiteral("scaleFamilies"), QStringLiteral("scaleFamilyList"), QStringLiteral("scaleFamilyScrollBar")},
          this)),
      startLabel_(new QLabel(text(kFirstScale), this)), scalePanel_(new QWidget(this)),
      caption_(new QLabel(scalePanel_)), formula_(new FormulaPanel(scalePanel_)),
      equivalent_(new StringGrid(scalePanel_)), equivalentBar_(new GaugeBar(scalePanel_)),
      chords_(new ScaleChordsPanel(fretboard, this)), positions_(new PositionChoice(scalePanel_))
{
    setObjectName(QStringLiteral("ScalesPage"));
    setAutoFillBackground(true);
    setPalette(style::blackPalette(palette()));

    // Left: the families under a heading, and how the fretboard is narrowed down below them.
    // Headings and margins as on the chord pages.
    auto* familiesHeading = new style::SectionHeading(QStringLiteral("Scale families"), this);
    familiesHeading->setObjectName(QStringLiteral("ScaleFamiliesHeading"));
    familiesHeading->setGeometry(style::kPageMargin, 2, FamilyAccordion::kWidth, style::kSectionHeadingHeight);
    // Placed just under the heading.
    accordion_->move(style::kPageMargin, 26);
    accordion_->setAccessibleName(QStringLiteral("Scales"));

    startLabel_->setObjectName(QStringLiteral("scalesStartLabel"));
    // The hidden start label stands in as the current label before any click, so `currentScale`
    // can read `kFirstScale` from it.
    startLabel_->hide();
    accordion_->setCurrentLabel(startLabel_);

    // Right: the scale's caption, formula panel and equivalent scales.
    scalePanel_->setObjectName(QStringLiteral("scalePanel"));
    scalePanel_->setAutoFillBackground(true);
    scalePanel_->setPalette(style::blackPalette(scalePanel_->palette()));
    // Same origin and size as the chords panel, which is moved to (`kPanelLeft`, 0), so that panel
    // covers this one exactly.
    scalePanel_->setGeometry(kPanelLeft, 0, ScaleChordsPanel::kWidth, ScaleChordsPanel::kHeight);

    caption_->setObjectName(QStringLiteral("scaleCaption"));
    style::makeCaption(caption_);
    caption_->setGeometry(0, 3, 600, 24);

    auto* formulaHeading = new style::SectionHeading(QStringLiteral("Formula"), scalePanel_);
    formulaHeading->setObjectName(QStringLiteral("ScaleFormulaHeading"));
    formulaHeading->setGeometry(0, 32, 272, style::kSectionHeadingHeight);

    formula_->setObjectName(QStringLiteral("scaleFormula"));
    constexpr int kFormulaWidth = 272;
    // The formula panel uses one column across its whole width.
    formula_->setColumnWidths({kFormulaWidth});
    formula_->setGeometry(0, 54, kFormulaWidth, FormulaPanel::kHeight);

    auto* maskHint = new QLabel(scalePanel_);
    maskHint->setObjectName(QStringLiteral("ScaleMaskHint"));
    style::makeHint(maskHint);
    maskHint->setText(QStringLiteral("Click a string on the fretboard to switch it off and on, or press 1 to 7.\n"
                                     "Drag from fret to fret to show only that range.\n"
                                     "Press r to bring back every string and fret."));
    maskHint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Sits 12 pixels below the formula panel.
    maskHint->setGeometry(0, 54 + FormulaPanel::kHeight + 12, kFormulaWidth, 60);

    // Under the hint: one position of the scale in place of the whole neck.
    positions_->move(0, 54 + FormulaPanel::kHeight + 64);
    connect(positions_, &PositionChoice::changed, this, [this] {
        // A position change is ignored unless scales may be drawn; the new marks are set before
        // the scale is drawn again.
        if (!fretboard_->state().policy.scales())
            return;
        fretboard_->setPositionMarks(positions_->marks(DisplayMode::Scales));
        drawCurrentScale();
    });
    // Positions are made for the neck: another neck makes them again.
    const auto neckChanged = [this] {
        updatePositions();
        drawCurrentScale();
    };
    // A new neck type, tuning or capo each makes the positions again and redraws.
    connect(fretboard_, &FretboardController::fretboardTypeChanged, this, neckChanged);
    connect(fretboard_, &FretboardController::tuningChanged, this, neckChanged);
    connect(fretboard_, &FretboardController::capoChanged, this, neckChanged);

    constexpr int kEquivalentLeft = 300;
    constexpr int kEquivalentTop = 54;
    auto* equivalentHeading =
        new style::SectionHeading(QStringLiteral("Equivalent scales  (containing same notes)"), scalePanel_);
    equivalentHeading->setObjectName(QStringLiteral("EquivalentScalesHeading"));
    equivalentHeading->setGeometry(kEquivalentLeft, 32, 300, style::kSectionHeadingHeight);

    equivalent_->setObjectName(QStringLiteral("equivalentScales"));
    equivalent_->setAccessibleName(QStringLiteral("Equivalent scales"));
    equivalent_->setFocusPolicy(Qt::NoFocus);
    equivalent_->setFont(style::uiFont(11));
    equivalent_->setColumnWidths({kScaleColumn, kNameColumn});
    equivalent_->setDefaultRowHeight(kEquivalentRowHeight);
    equivalent_->setRowCount(0);
    // The equivalent-scales grid cannot be selected.
    equivalent_->setSelectCellHandler([](int, int) { return false; });
    // 16 rows of 16 pixels give 256 pixels.
    const int equivalentHeight = 16 * kEquivalentRowHeight;
    equivalent_->setGeometry(kEquivalentLeft, kEquivalentTop, kScaleColumn + kNameColumn, equivalentHeight);
    equivalent_->setDrawCell([this](QPainter& p, int column, int row, const QRect& rect) {
        const QString cell = equivalent_->cell(column, row);
        // A cell holding a single space marks a separator row, which `fillEquivalentScales` also
        // shrinks to one pixel high.
        const bool separator = cell == QLatin1String(" ");
        // Separators are grey; otherwise the note column is dark red and the name column black.
        p.fillRect(rect, separator ? kSeparator : column == 0 ? kNoteBackground : QColor(Qt::black));
        p.setPen(kText);
        p.setFont(equivalent_->font());
        p.drawText(rect.adjusted(1, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop, cell);
    });

    equivalentBar_->setObjectName(QStringLiteral("equivalentScalesScrollBar"));
    // Just right of the grid: 300 + 214 + 4 = 518.
    equivalentBar_->setGeometry(kEquivalentLeft + kScaleColumn + kNameColumn + 4, kEquivalentTop, 12, equivalentHeight);
    equivalentBar_->setRange(0, 0);
    equivalentBar_->hide();
    // The bar moves the grid, and the grid's row changes move the bar back through
    // `followEquivalentGrid`.
    connect(equivalentBar_, &GaugeBar::changed, equivalent_, &StringGrid::setTopRow);
    connect(equivalent_, &StringGrid::topRowChanged, this, &ScalesPage::followEquivalentGrid);

    // The Scale to Chords panel lies over the scale's panels, hidden until its page button asks.
    chords_->move(kPanelLeft, 0);
    // Hidden until `setScaleToChordsVisible(true)`.
    chords_->hide();

    connect(accordion_, &FamilyAccordion::memberClicked, this, &ScalesPage::scaleClicked);
}

QString ScalesPage::currentScale() const { return currentScaleLabel()->text(); }

QLabel* ScalesPage::currentScaleLabel() const { return accordion_->currentLabel(); }

void ScalesPage::scaleClicked(QLabel* label)
{
    // If the chords panel is visible, the `refresh` at the end fills it again and resets this;
    // while it is hidden, the fits stay cleared.
    chords_->clearFits();
    const std::string name = label->text().toStdString();
    // Must come before `updatePositions`, which reads the scale name back from the current label.
    accordion_->setCurrentLabel(label);

    const DrawingState& state = fretboard_->state();
    // The notes and the root as the naming writes them.
    const NoteNaming naming = state.display.naming;
    const Note root = Note::fromName(state.currentRoot);
    FormulaPanelRows rows = scaleFormulaPanel(name, state.currentRoot);
    // Program naming keeps the panel's own note row; every other naming rewrites it from the
    // formula.
    if (naming != NoteNaming::Program)
        rows[kPanelNoteRow] = join(nameFormula(scaleFormula(name), root, naming));
    formula_->setRows(rows);
    fillEquivalentScales(name);
    // The caption names the root in the display's naming, as the note row does.
    caption_->setText(toQString(scaleCaption(nameRoot(scaleFormula(name), root, naming), name)));

    updatePositions();
    if (state.policy.scales())
        drawScale(*fretboard_, name);
    if (scaleToChordsVisible())
        chords_->refresh(name);
}

// Runs the whole scale click again for the scale already chosen.
void ScalesPage::reselectScale() { scaleClicked(currentScaleLabel()); }

void ScalesPage::updatePositions()
{
    const DrawingState& state = fretboard_->state();
    const std::string name = currentScale().toStdString();
    // The neck is built from the current fretboard type and tuning.
    const Neck neck(state.fretboard.type, state.model.tuning());
    // The spelled scale is joined into one string and parsed back into a note list.
    positions_->setNotes(parseNoteList(join(spellScale(name, state.currentRoot))), neck);
    // The fretboard keeps one position, the shown page's.
    if (state.policy.scales())
        fretboard_->setPositionMarks(positions_->marks(DisplayMode::Scales));
}

void ScalesPage::drawCurrentScale()
{
    if (fretboard_->state().policy.scales())
        drawScale(*fretboard_, currentScale().toStdString());
}

void ScalesPage::stepPosition(int direction)
{
    if (fretboard_->state().policy.scales())
        positions_->step(direction);
}

void ScalesPage::setScaleToChordsVisible(bool visible)
{
    chords_->setVisible(visible);
    // Raised so that it lies above the scale panel it shares a place with.
    if (visible)
        chords_->raise();
}

// `isHidden` reflects only this widget's own hide or show, so the answer does not depend on
// whether the page itself is shown.
bool ScalesPage::scaleToChordsVisible() const { return !chords_->isHidden(); }

void ScalesPage::fillEquivalentScales(const std::string& scaleName)
{
    const auto rows = equivalentScales(scaleName, fretboard_->state().currentRoot);
    equivalent_->setRowCount(0);
    equivalent_->setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        const EquivalentScaleRow& line = rows[static_cast<std::size_t>(row)];
        equivalent_->setCell(0, row, QString::fromStdString(line.note));
        equivalent_->setCell(1, row, QString::fromStdString(line.scale));
        if (line.separator)
            equivalent_->setRowHeight(row, 1);
    }
    // Blocked so that setting the top row and range does not send values back into the grid.
    const QSignalBlocker block(equivalentBar_);
    equivalent_->setTopRow(0);
    const int maximum = equivalent_->maximumTopRow();
    equivalentBar_->setRange(0, maximum);
    // Both counts are kept at least 1 to avoid dividing by zero. For example, a 256-pixel bar with
    // 16 rows shown out of 32 gives a handle of 128.
    const int rowsShown = std::max(equivalent_->visibleRowCount(), 1);
    equivalentBar_->setHandleSize(equivalentBar_->height() * rowsShown / std::max(equivalent_->rowCount(), 1));
    // The bar shows only when there are rows to scroll to.
    equivalentBar_->setVisible(maximum > 0);
    followEquivalentGrid();
}

void ScalesPage::followEquivalentGrid()
{
    const QSignalBlocker block(equivalentBar_);
    // Blocked so that moving the bar does not call `setTopRow` back on the grid.
    equivalentBar_->setPosition(equivalent_->topRow());
}

} // namespace fretlore

#include "chords/qt/chord_page.h"
#include "support/qt_text.h"

#include "art/frame_art.h"
#include "chords/chart_store.h"
#include "chords/edited_chord.h"
#include "chords/qt/arpeggio_editor.h"
#include "chords/qt/chord_shape_view.h"
#include "fretboard/drawing_state.h"
#include "fretboard/neck.h"
#include "fretboard/qt/fretboard_controller.h"
#include "music/chord_names.h"
#include "music/chords.h"
#include "music/pitch.h"
#include "positions/qt/position_choice.h"
#include "widgets/family_accordion.h"
#include "widgets/formula_panel.h"
#include "widgets/gauge_bar.h"
#include "widgets/page_style.h"
#include "widgets/string_grid.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QPushButton>

#include <algorithm>
#include <exception>

namespace fretlore {

namespace {

// Page layout: families on the left, the chord in the middle, its positions on the right (where the
// note editor of "Arpeggios" covers them).
constexpr int kMargin = 8;
// The page control reaches below the window: 316 rows of a page are seen.
constexpr int kHeaderTop = 2;
constexpr int kHeaderHeight = 20;
constexpr int kContentTop = 26;
constexpr int kMiddleLeft = 196;
constexpr int kGridLeft = 414;
constexpr int kGridTop = kContentTop + 22;
constexpr int kGridWidth = 2 * ChordPage::kGridColumnWidth;
constexpr int kGridHeight = ChordPage::kGridRows * ChordPage::kGridRowHeight;
constexpr int kShapeLeft = 614;
constexpr int kShapeWidth = 176;

const QColor kCurrentCell(0x7f, 0x03, 0x03);
const QColor kSilver(0xc0, 0xc0, 0xc0);
const QColor kAmber(0xe3, 0xa9, 0x52);
const QColor kWarmWhite(0xff, 0xec, 0xcc);

using art::uiFont;
using style::setTextColour;

// The page's header picture: the heading of each column. Arpeggios has the note editor and no shape
// where the positions and the shape stand on the chord pages, so it has only the first two.
// At a device pixel ratio: the headings as sharp as the text below them.
QImage headerPicture(int width, bool withPositions, qreal ratio)
{
    QImage image = art::blankPicture(QSize(width, kHeaderHeight), ratio);
    image.fill(Qt::black);
    QPainter p(&image);

    struct Title {
        const char* text;
        int left;
        int width;
    };
    const Title titles[] = {
        {"Chord types", 0, FamilyAccordion::kWidth},
        {"Chord", kMiddleLeft - kMargin, FormulaPanel::kWidth},
        {"Positions", kGridLeft - kMargin, kGridWidth + 16},
        {"Shape", kShapeLeft - kMargin, kShapeWidth},
    };
    for (std::size_t i = 0; i < std::size(titles); ++i) {
        if (i >= 2 && !withPositions)
            break;
        const Title& title = titles[i];
        style::paintSectionHeading(p, QRectF(title.left, 0, title.width, kHeaderHeight),
                                   QString::fromLatin1(title.text));
    }
    return image;
}

// "Barre & others       Open chords": each half of the caption stands over its column.
class GridCaption : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(font());
        p.setPen(palette().color(QPalette::WindowText));
        const QString caption = text();
        const qsizetype gap = caption.indexOf(QStringLiteral("  "));
        const QString left = gap < 0 ? caption : caption.left(gap);
        const QString right = gap < 0 ? QString() : caption.mid(gap).trimmed();
        const int column = ChordPage::kGridColumnWidth;
        p.drawText(QRect(2, 0, column - 2, height()), Qt::AlignLeft | Qt::AlignVCenter, left);
        p.drawText(QRect(column + 2, 0, column - 2, height()), Qt::AlignLeft | Qt::AlignVCenter, right);
    }
};

// The sheet's check box: a dim frame, and an amber tick inside when the voicing is on the sheet.
constexpr int kTickBox = 9;
// The least room between a label and its check box, and the smallest size a label steps down to.
constexpr int kTickGap = 4;
constexpr int kLeastLabelPixels = 9;

void paintSheetTick(QPainter& p, const QRect& box, bool ticked)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ticked ? kAmber : QColor(0x80, 0x80, 0x80), 1));
    p.drawRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5));
    if (ticked) {
        p.setPen(QPen(kAmber, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QRectF r = QRectF(box).adjusted(2, 2, -2, -2);
        const QPointF tick[] = {
            {r.left(), r.center().y()}, {r.left() + r.width() * 0.4, r.bottom()}, {r.right(), r.top()}};
        p.drawPolyline(tick, 3);
    }
    p.restore();
}

std::vector<AccordionFamily> chordAccordionFamilies()
{
    std::vector<AccordionFamily> families;
    for (const ChordFamily& family : chordFamilies()) {
        AccordionFamily entry;
        entry.title = toQString(family.title);
        for (std::string_view suffix : family.suffixes)
            entry.members << toQString(suffix);
        families.push_back(std::move(entry));
    }
    return families;
}

} // namespace

ChordPage::ChordPage(const DrawingState& state, FretboardController* fretboard, std::shared_ptr<const ChartStore> charts,
                     QWidget* parent)
    : QWidget(parent), state_(state), fretboard_(fretboard), charts_(std::move(charts))
{
    setObjectName(QStringLiteral("ChordPage"));
    buildLayout();

    // Until the user picks a chord type, a hidden label stands for "maj".
    startLabel_ = new QLabel(QStringLiteral("maj"), this);
    startLabel_->setObjectName(QStringLiteral("chordsStartLabel"));
    startLabel_->hide();
    accordion_->setCurrentLabel(startLabel_);

    connect(accordion_, &FamilyAccordion::memberClicked, this, &ChordPage::selectChordType);
    connect(accordion_, &FamilyAccordion::memberDoubleClicked, this, &ChordPage::discardEdits);
    connect(editor_, &ArpeggioEditor::edited, this, &ChordPage::evaluateEditor);
    connect(editor_, &ArpeggioEditor::resetClicked, this, [this] { discardEdits(accordion_->currentLabel()); });
    connect(grid_, &StringGrid::doubleClicked, this, [this] {
        if (synthPad_)
            synthPad_();
    });
    connect(grid_, &StringGrid::topRowChanged, gridBar_, &GaugeBar::setPosition);
    grid_->installEventFilter(this);
    connect(gridBar_, &GaugeBar::changed, grid_, &StringGrid::setTopRow);
    if (fretboard_)
        connect(fretboard_, &FretboardController::voicingDrawn, this, &ChordPage::followShownVoicing);
}

ChordPage::~ChordPage() = default;

void ChordPage::buildLayout()
{
    header_ = new QLabel(this);
    header_->setObjectName(QStringLiteral("chordPageHeader"));
    header_->setPixmap(QPixmap::fromImage(headerPicture(798 - 2 * kMargin, true, devicePixelRatioF())));
    header_->setGeometry(kMargin, kHeaderTop, 798 - 2 * kMargin, kHeaderHeight);

    accordion_ = new FamilyAccordion(
        chordAccordionFamilies(),
        {QStringLiteral("chordFamilies"), QStringLiteral("chordFamilyList"), QStringLiteral("chordFamilyScrollBar")},
        this);
    accordion_->setObjectName(QStringLiteral("chordFamilies"));
    accordion_->setAccessibleName(QStringLiteral("Chord types"));
    accordion_->move(kMargin, kContentTop);

    chordName_ = new QLabel(QStringLiteral("Chord name"), this);
    chordName_->setObjectName(QStringLiteral("chordName"));
    chordName_->setGeometry(kMiddleLeft, kContentTop, FormulaPanel::kWidth, 32);
    chordName_->setFont(uiFont(24, QFont::Bold));
    chordName_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextColour(chordName_, kWarmWhite);

    missingTones_ = new QLabel(this);
    missingTones_->setObjectName(QStringLiteral("missingTones"));
    missingTones_->setGeometry(kMiddleLeft + 1, kContentTop + 32, FormulaPanel::kWidth, 16);
    missingTones_->setFont(uiFont(11, QFont::DemiBold));
    missingTones_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextColour(missingTones_, kAmber);

    formula_ = new FormulaPanel(this);
    formula_->setObjectName(QStringLiteral("chordFormula"));
    formula_->setAccessibleName(QStringLiteral("Chord formula"));
    formula_->move(kMiddleLeft, kContentTop + 56);

    gridCaption_ = new GridCaption(QStringLiteral("Barre & others       Open chords"), this);
    gridCaption_->setObjectName(QStringLiteral("positionGridCaption"));
    gridCaption_->setGeometry(kGridLeft, kContentTop, kGridWidth, 18);
    gridCaption_->setFont(uiFont(10));
    setTextColour(gridCaption_, kSilver);

    grid_ = new StringGrid(this);
    grid_->setObjectName(QStringLiteral("positionGrid"));
    grid_->setAccessibleName(QStringLiteral("Voicings"));
    grid_->setColumnWidths({kGridColumnWidth, kGridColumnWidth});
    grid_->setDefaultRowHeight(kGridRowHeight);
    grid_->setRowCount(1);
    grid_->setGeometry(kGridLeft, kGridTop, kGridWidth, kGridHeight);
    grid_->setFont(uiFont(11));
    grid_->setDrawCell([this](QPainter& p, int column, int row, const QRect& rect) {
        const bool current = grid_->currentCell() == QPoint(column, row);
        p.fillRect(rect, current ? kCurrentCell : QColor(Qt::black));
        const QString label = grid_->cell(column, row);
        const auto box = sheetTickRect(column, row);
        QRect textArea = rect.adjusted(2, 2, 0, 0);
        if (box)
            textArea.setRight(box->left() - kTickGap - 1);
        // A label too long for the room beside the check box steps down a pixel size or two.
        QFont font = grid_->font();
        while (font.pixelSize() > kLeastLabelPixels && QFontMetrics(font).horizontalAdvance(label) > textArea.width())
            font.setPixelSize(font.pixelSize() - 1);
        p.setFont(font);
        p.setPen(kSilver);
        p.drawText(textArea, Qt::AlignLeft | Qt::AlignTop, label);
        if (box)
            paintSheetTick(p, *box, sheetTicked(column, row));
    });
    grid_->setSelectCellHandler([this](int column, int row) { return gridSelectCell(column, row); });
    grid_->setCellNamer([this](int column, int row) {
        const QString label = grid_->cell(column, row).simplified();
        if (label.isEmpty())
            return QStringLiteral("empty");
        if (!sheetTickRect(column, row))
            return label;
        return label + (sheetTicked(column, row) ? QStringLiteral(", ticked") : QStringLiteral(", not ticked"));
    });

    // Below the formula panel (where the arpeggio page has its hint): the page ends below the grid.
    playableFirst_ = new QCheckBox(QStringLiteral("most playable first"), this);
    playableFirst_->setObjectName(QStringLiteral("mostPlayableFirst"));
    style::makeCheckBox(playableFirst_);
    playableFirst_->setGeometry(kMiddleLeft, kContentTop + 56 + FormulaPanel::kHeight + 10, FormulaPanel::kWidth, 18);
    playableFirst_->setToolTip(QStringLiteral("Orders the voicings of each position in the grid: the easiest for the hand first"));
    playableFirst_->hide();
    connect(playableFirst_, &QCheckBox::toggled, this, [this](bool on) {
        reselectChordType();
        emit mostPlayableFirstToggled(on);
    });

    gridBar_ = new GaugeBar(this);
    gridBar_->setObjectName(QStringLiteral("positionScrollBar"));
    gridBar_->setGeometry(kGridLeft + kGridWidth + 4, kGridTop, 12, kGridHeight);
    gridBar_->setRange(0, 0);
    gridBar_->hide();

    shape_ = new ChordShapeView(this);
    shape_->setObjectName(QStringLiteral("chordShape"));
    shape_->setGeometry(kShapeLeft, kContentTop, kShapeWidth, 290);

    // "Arpeggios": the note editor lies over the position grid, the hint under the formula panel.
    editor_ = new ArpeggioEditor(this);
    editor_->move(kGridLeft - 6, kContentTop);
    editor_->hide();

    arpeggioHint_ = new QLabel(this);
    arpeggioHint_->setObjectName(QStringLiteral("arpeggioHint"));
    style::makeHint(arpeggioHint_);
    arpeggioHint_->setText(QStringLiteral("Click a string on the fretboard to skip it.\n"
                                          "Drag from fret to fret to show that range only.\n"
                                          "Press r to restore."));
    arpeggioHint_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    arpeggioHint_->setGeometry(kMiddleLeft, kContentTop + 56 + FormulaPanel::kHeight + 10, FormulaPanel::kWidth, 48);
    arpeggioHint_->hide();

    // One position of the arpeggio in place of the whole neck; its sheet is the Scales page's.
    positionChoice_ = new PositionChoice(this);
    positionChoice_->sheetButton()->hide();
    // The page ends below the choice: dimming and numbering are set on the Scales page, for both pages.
    positionChoice_->dimBox()->hide();
    positionChoice_->neckBox()->hide();
    positionChoice_->move(kMiddleLeft, kContentTop + 56 + FormulaPanel::kHeight + 10 + 50);
    positionChoice_->hide();
    connect(positionChoice_, &PositionChoice::changed, this, [this] {
        if (!fretboard_ || !state_.policy.arpeggios)
            return;
        fretboard_->setPositionMarks(positionChoice_->marks(DisplayMode::Arpeggios));
        fretboard_->redraw();
    });
    if (fretboard_) {
        // Positions are made for the neck: another neck makes them again.
        const auto neckChanged = [this] {
            if (!state_.policy.arpeggios || state_.display.mode != DisplayMode::Arpeggios)
                return;
            positionChoice_->setNotes(shownNotes(state_.display),
                                      Neck(state_.fretboard.type, state_.model.tuning()));
            fretboard_->setPositionMarks(positionChoice_->marks(DisplayMode::Arpeggios));
            fretboard_->redraw();
        };
        connect(fretboard_, &FretboardController::fretboardTypeChanged, this, neckChanged);
        connect(fretboard_, &FretboardController::tuningChanged, this, neckChanged);
        connect(fretboard_, &FretboardController::capoChanged, this, neckChanged);
    }
}

QLabel* ChordPage::selectedLabel() const { return accordion_->currentLabel(); }

QPoint ChordPage::rememberedCell(bool chart) const { return remembered_.at(chart ? 1 : 0); }

int ChordPage::chordPageIndex() const
{
    if (!state_.policy.chordPositions)
        return -1;
    return state_.policy.chartPositions ? 1 : 0;
}

void ChordPage::reselectChordType() { selectChordType(accordion_->currentLabel()); }

void ChordPage::selectChordType(QLabel* label)
{
    if (label == nullptr)
        return;
    const std::string caption = label->text().toStdString();
    const std::string key = "T" + caption;
    const std::string root = state_.currentRoot;
    const std::string id = root + key;
    const bool newChord = id != lastChordId_;

    if (newChord)
        remembered_ = {QPoint(0, 0), QPoint(0, 0)};
    if (key != lastChordType_)
        editorNeedsReload_ = true;
    lastChordType_ = key;

    if (fretboard_)
        fretboard_->setDegreeLabels(makeDegreeLabelSet(chordFormula(key), root, state_.display.naming));
    // The panel's rows stay in the program's spelling (the missing tones are read from them); the
    // name and the notes shown follow the naming.
    const NoteNaming naming = state_.display.naming;
    const std::string formula = chordFormula(key);
    chordName_->setText(toQString(chordDisplayName(key, nameRoot(formula, Note::fromName(root), naming))));
    panelRows_ = chordFormulaPanel(key, root);
    FormulaPanelRows shown = panelRows_;
    if (naming != NoteNaming::Program) {
        shown[kPanelNoteRow] = join(nameFormula(formula, Note::fromName(root), naming));
        // The captions name the root too ("Formula in degrees of #A Major scale").
        const std::string written = nameRoot(formula, Note::fromName(root), naming);
        for (std::string& row : shown)
            for (std::size_t at = row.find(" " + root); at != std::string::npos; at = row.find(" " + root, at + 1))
                if (at + 1 + root.size() == row.size() || row[at + 1 + root.size()] == ' ')
                    row.replace(at + 1, root.size(), written);
    }
    formula_->setRows(shown);
    accordion_->setCurrentLabel(label);

    const int page = chordPageIndex();
    playableFirst_->setVisible(page == 1);
    if (page >= 0) {
        const bool plus = page == 1;
        const PositionGrid grid = chordPositions(key, root, plus, *charts_, state_.fretboard.type, state_.model);
        showPositions(plus && playableFirst_->isChecked()
                          ? easiestFirst(grid, Neck(state_.fretboard.type, state_.model.tuning()))
                          : grid);
        // A new chord on "Chords" opens on its open voicing when it has one.
        if (!plus && newChord && positions_.hasLabel(kOpenColumn, 0))
            remembered_[0] = QPoint(kOpenColumn, 0);
        reselectCell();
    } else if (state_.policy.arpeggios) {
        if (editorNeedsReload_) {
            editor_->load(chordFormula(key));
            editorNeedsReload_ = false;
        }
        evaluateEditor();
    }

    lastChordId_ = id;
    emit chordTypeSelected(QString::fromStdString(key));
}

void ChordPage::showPositions(const PositionGrid& positions)
{
    // The grid is rebuilt under the mark, so that the selection that follows is not remembered.
    rebuilding_ = true;
    positions_ = positions;
    const int rows = positions_.rowCount();
    grid_->setCurrentCell(-1, -1);
    grid_->setRowCount(rows);
    grid_->clearCells();
    for (int row = 0; row < rows; ++row)
        for (int column : {kBarreColumn, kOpenColumn})
            grid_->setCell(column, row, QString::fromStdString(positions_.label(column, row)));
    grid_->setTopRow(0);

    const int visible = grid_->visibleRowCount();
    gridBar_->setRange(0, std::max(rows - visible, 0));
    gridBar_->setPosition(0);
    gridBar_->setLargeChange(std::max(visible - 1, 1));
    gridBar_->setSmallChange(3);
    gridBar_->setHandleSize(rows > 0 ? gridBar_->height() * visible / rows : gridBar_->height());
    gridBar_->setVisible(rows > visible);
}

void ChordPage::reselectCell()
{
    const QPoint cell = remembered_.at(static_cast<std::size_t>(std::max(chordPageIndex(), 0)));
    if (positions_.hasLabel(cell.x(), cell.y())) {
        grid_->setCurrentCell(cell.x(), cell.y());
        try {
            gridSelectCell(cell.x(), cell.y());
        } catch (const std::exception&) {
            // A voicing that cannot be drawn gives way to the first one of the grid.
            pressCell(positions_.hasLabel(kOpenColumn, 0) ? kOpenColumn : kBarreColumn, 0);
        }
    } else {
        // The remembered cell is gone (a shorter list): start at the top, and remember that.
        rebuilding_ = false;
        if (!pressCell(kBarreColumn, 0))
            pressCell(kOpenColumn, 0);
    }
    grid_->setFocus();
}

bool ChordPage::pressCell(int column, int row) { return grid_->selectCell(column, row); }

bool ChordPage::gridSelectCell(int column, int row)
{
    const int page = chordPageIndex();
    if (!rebuilding_ && page >= 0 && positions_.hasLabel(column, row))
        remembered_.at(static_cast<std::size_t>(page)) = QPoint(column, row);
    rebuilding_ = false;

    const std::optional<Voicing> voicing = positions_.voicing(column, row);
    if (!voicing)
        return false;
    if (fretboard_)
        fretboard_->showVoicing(*voicing);
    return true;
}

void ChordPage::setSheetTicks(std::function<bool(int column, int row)> onSheet)
{
    onSheet_ = std::move(onSheet);
    grid_->update();
}

void ChordPage::refreshSheetTicks() { grid_->update(); }

bool ChordPage::sheetTicked(int column, int row) const
{
    return onSheet_ && positions_.hasLabel(column, row) && onSheet_(column, row);
}

std::optional<QRect> ChordPage::sheetTickRect(int column, int row) const
{
    // Only the chord pages' grid holds voicings to tick; "Arpeggios" hides it under the editor.
    if (!onSheet_ || !state_.policy.chordPositions || !positions_.hasLabel(column, row))
        return std::nullopt;
    const auto cell = grid_->cellRect(column, row);
    if (!cell)
        return std::nullopt;
    return QRect(cell->right() - kTickBox, cell->top() + (cell->height() - kTickBox) / 2, kTickBox, kTickBox);
}

bool ChordPage::eventFilter(QObject* watched, QEvent* event)
{
    // A press on a check box ticks or unticks it and selects nothing; a quick second click is a
    // second tick, as on any check box.
    if (watched == grid_ &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint point = mouse->position().toPoint();
        if (mouse->button() == Qt::LeftButton) {
            if (const auto cell = grid_->cellAt(point)) {
                const auto box = sheetTickRect(cell->x(), cell->y());
                // A pixel of slack around the small box.
                if (box && box->adjusted(-2, -2, 2, 2).contains(point)) {
                    emit sheetTickToggled(cell->x(), cell->y());
                    return true;
                }
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ChordPage::followShownVoicing()
{
    if (!state_.policy.chordPositions)
        return;
    const Voicing& voicing = shownVoicing(state_.display);
    shape_->setVoicing(voicing, state_);
    const TextList notes = state_.model.voicingNotes(voicing);
    const std::string missing =
        missingChordTones(notes, state_.currentRoot, panelRows_, state_.display.dotStyle == DotStyle::Degrees);
    missingTones_->setText(QString::fromStdString(missingTonesCaption(missing)));
}

void ChordPage::evaluateEditor()
{
    const std::string& root = state_.currentRoot;
    const EditedChordNaming naming = nameEditedChord(editor_->chord(), root, lastChordType_);
    if (fretboard_) {
        fretboard_->setDegreeLabels(makeDegreeLabelSet(naming.formula, root));
        const NoteList notes = parseNoteList(join(naming.notes));
        positionChoice_->setNotes(notes, Neck(state_.fretboard.type, state_.model.tuning()));
        fretboard_->setPositionMarks(positionChoice_->marks(DisplayMode::Arpeggios));
        fretboard_->drawNotes(notes);
    }
    panelRows_ = naming.panel;
    formula_->setRows(panelRows_);
    chordName_->setText(toQString(naming.caption));
    editor_->showResetLink(naming.resetShown, toQString(naming.resetCaption));
}

void ChordPage::discardEdits(QLabel* label)
{
    if (!state_.policy.arpeggios || label == nullptr)
        return;
    editorNeedsReload_ = true;
    selectChordType(label);
}

void ChordPage::setArpeggioEditorVisible(bool visible)
{
    editor_->setVisible(visible);
    editor_->raise();
    arpeggioHint_->setVisible(visible);
    positionChoice_->setVisible(visible);
    // The fretboard keeps one position, the shown page's.
    if (visible && fretboard_)
        fretboard_->setPositionMarks(positionChoice_->marks(DisplayMode::Arpeggios));
    header_->setPixmap(QPixmap::fromImage(headerPicture(798 - 2 * kMargin, !visible, devicePixelRatioF())));
}

void ChordPage::setMostPlayableFirst(bool on)
{
    // The choice as the window starts or restores it: shown at the next selection, not reported.
    const QSignalBlocker quiet(playableFirst_);
    playableFirst_->setChecked(on);
}

bool ChordPage::mostPlayableFirst() const { return playableFirst_->isChecked(); }

void ChordPage::stepPosition(int direction)
{
    if (state_.policy.arpeggios)
        positionChoice_->step(direction);
}

void ChordPage::setVoicingDetailsVisible(bool visible)
{
    missingTones_->setVisible(visible);
    shape_->setVisible(visible);
}

} // namespace fretlore

/*
 * A widget that shows the chord finder and the scale finder in the same place and takes all its
 * input from the fretboard controller's drawing state. Seven read-only lists, one per string, hold
 * chord names. Two 6 × 6 grids, hidden in Find Chord mode, cover the lists with the scales found
 * under twelve root columns. Controller signals for frets, picks, tuning, naming and clearing
 * drive computeRootLists, fillResultGrids and clearResults. Without a controller the widgets are
 * still built, but the lists stay empty and the grids show results for no picks.
 */
#include "finders/qt/finder_page.h"
#include "support/qt_text.h"

#include "finders/chord_finder.h"
#include "finders/scale_finder.h"
#include "fretboard/drawing_state.h"
#include "fretboard/qt/fretboard_controller.h"
#include "fretboard/qt/fretboard_options.h"
#include "music/chord_names.h"
#include "music/pitch.h"
#include "widgets/page_style.h"
#include "widgets/string_grid.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>

namespace fretlore {

namespace {

// The layout is in pixels. Lists are 106 wide and step 112, leaving a 6-pixel gap, from y 56 down.
constexpr int kMargin = 8;
constexpr int kListsTop = 56;
constexpr int kListWidth = 106;
constexpr int kListStep = 112;
constexpr int kListHeight = 236;

const QColor kText(226, 226, 226);
const QColor kHeadingBackground(51, 51, 51);
const QColor kClearHovered(Qt::red);

QString captionOfString(int string)
{
    // pitch::ordinal supplies the numbered word, as in "Root on 1st string".
    return QStringLiteral("Root on %1 string").arg(toQString(pitch::ordinal(string)));
}

} // namespace

FinderPage::FinderPage(FretboardController* fretboard, QWidget* parent)
    : QWidget(parent), fretboard_(fretboard), title_(new QLabel(QStringLiteral("Chord finder"), this)),
      hint_(new QLabel(this)), upper_(new StringGrid(this)), lower_(new StringGrid(this)),
      autoFillCaption_(new QLabel(QStringLiteral("auto fill notes"), this)), autoFill_(new QCheckBox(this)),
      clear_(new QLabel(QStringLiteral("clear fretboard"), this))
{
    setObjectName(QStringLiteral("FinderPage"));
    setAutoFillBackground(true);
    setPalette(style::blackPalette(palette()));

    title_->setObjectName(QStringLiteral("finderTitle"));
    style::makeCaption(title_);
    title_->setGeometry(kMargin, 4, 400, 24);

    hint_->setObjectName(QStringLiteral("finderHint"));
    style::makeHint(hint_);
    hint_->setWordWrap(false);
    hint_->setGeometry(kMargin, 30, 600, 16);

    // The lists stand from the 7th string on the left to the 1st on the right.
    for (int string = 7; string >= 1; --string) {
        // String 7 sits at x 8 and string 1 at 8 + 6 × 112 = 680.
        const int x = kMargin + (7 - string) * kListStep;
        auto* caption = new QLabel(captionOfString(string), this);
        caption->setObjectName(QStringLiteral("rootListCaption%1").arg(string));
        style::makeHeading(caption);
        caption->setFont(style::uiFont(10, QFont::DemiBold));
        caption->setGeometry(x, kListsTop, kListWidth, 16);

        auto* list = new QPlainTextEdit(this);
        list->setObjectName(QStringLiteral("rootList%1").arg(string));
        list->setReadOnly(true);
        list->setLineWrapMode(QPlainTextEdit::NoWrap);
        list->setFrameShape(QFrame::NoFrame);
        list->setFont(style::uiFont(11));
        list->setFocusPolicy(Qt::NoFocus);
        QPalette palette = list->palette();
        palette.setColor(QPalette::Base, Qt::black);
        palette.setColor(QPalette::Text, kText);
        list->setPalette(palette);
        list->setGeometry(x, kListsTop + 18, kListWidth, kListHeight);

        // Both arrays are indexed by string number minus one, whatever the on-screen order, so
        // lists_[0] is string 1, the rightmost.
        captions_[static_cast<std::size_t>(string - 1)] = caption;
        lists_[static_cast<std::size_t>(string - 1)] = list;
    }

    // Find Scale's grids cover the lists: roots C to F above, #F to B below.
    int gridTop = kListsTop;
    for (StringGrid* grid : {upper_, lower_}) {
        grid->setObjectName(grid == upper_ ? QStringLiteral("scaleFinderUpperGrid")
                                           : QStringLiteral("scaleFinderLowerGrid"));
        grid->setAccessibleName(grid == upper_ ? QStringLiteral("Scales found, first roots")
                                               : QStringLiteral("Scales found, last roots"));
        grid->setColumnWidths(std::vector<int>(kGridColumns, kGridColumnWidth));
        grid->setDefaultRowHeight(kGridRowHeight);
        grid->setRowCount(kGridRows);
        grid->setFont(style::uiFont(10));
        grid->setFocusPolicy(Qt::NoFocus);
        // Each grid is 6 × 130 = 780 wide and 6 × 16 = 96 tall. The lower grid starts 96 + 14 =
        // 110 lower, at y 166.
        grid->setGeometry(kMargin, gridTop, kGridColumns * kGridColumnWidth, kGridRows * kGridRowHeight);
        // Row 0 is the heading row on the grey background. The cell text and font come from the
        // captured grid.
        grid->setDrawCell([grid](QPainter& p, int column, int row, const QRect& rect) {
            p.fillRect(rect, row == 0 ? kHeadingBackground : QColor(Qt::black));
            p.setPen(kText);
            p.setFont(grid->font());
            p.drawText(rect.adjusted(1, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop, grid->cell(column, row));
        });
        gridTop += kGridRows * kGridRowHeight + 14;
    }

    autoFill_->setObjectName(QStringLiteral("autoFillNotesBox"));
    autoFill_->setAccessibleName(QStringLiteral("auto fill notes"));
    style::makeCheckBox(autoFill_);
    autoFill_->setGeometry(640, 8, 18, 18);
    autoFillCaption_->setObjectName(QStringLiteral("autoFillNotesCaption"));
    style::makeHeading(autoFillCaption_);
    autoFillCaption_->setGeometry(660, 8, 120, 18);

    // The "c" key's twin for the mouse: a link that lights up red under the pointer.
    clear_->setObjectName(QStringLiteral("clearFretboardLink"));
    style::makeHeading(clear_);
    clear_->setCursor(Qt::PointingHandCursor);
    clear_->setGeometry(640, 30, 120, 16);
    clear_->installEventFilter(this);

    // Both grids get their root headings and the page starts in Find Chord's layout before any
    // controller signal arrives.
    clearResults();
    showScaleGrids(false);

    if (fretboard_) {
        connect(fretboard_, &FretboardController::chordFinderChanged, this, &FinderPage::computeRootLists);
        connect(fretboard_, &FretboardController::scaleFinderChanged, this, &FinderPage::fillResultGrids);
        connect(fretboard_, &FretboardController::rootListsCleared, this, &FinderPage::clearResults);
        // Another tuning puts other notes under the same frets.
        connect(fretboard_, &FretboardController::tuningChanged, this, [this] {
            computeRootLists();
            fillResultGrids();
        });
        FretboardOptions* options = &fretboard_->options();
        // Names and headings in the naming chosen.
        connect(options, &FretboardOptions::noteNamingChanged, this, [this] {
            computeRootLists();
            fillResultGrids();
        });
        // The box and the option are tied both ways. setChecked with an unchanged value emits no
        // toggled, which ends the round trip at the box.
        connect(autoFill_, &QCheckBox::toggled, options, &FretboardOptions::setAutoFillNotes);
        connect(options, &FretboardOptions::autoFillNotesChanged, autoFill_, &QCheckBox::setChecked);
        // The box starts from the saved state, not from its own default.
        autoFill_->setChecked(state().finder.autoFillNotes);
    }
}

// fretboard_ must not be null. Every caller checks it first, except naming(), which tests it here.
const DrawingState& FinderPage::state() const { return fretboard_->state(); }

// Without a controller, notes are written in the program's naming.
NoteNaming FinderPage::naming() const { return fretboard_ ? state().display.naming : NoteNaming::Program; }

// at() throws std::out_of_range for a string outside 1..7.
QPlainTextEdit* FinderPage::rootList(int string) const { return lists_.at(static_cast<std::size_t>(string - 1)); }

QLabel* FinderPage::rootListCaption(int string) const { return captions_.at(static_cast<std::size_t>(string - 1)); }

void FinderPage::showScaleGrids(bool shown)
{
    upper_->setVisible(shown);
    lower_->setVisible(shown);
    autoFillCaption_->setVisible(shown);
    autoFill_->setVisible(shown);
    // The grids cover the lists; what they would leave uncovered at the sides goes too.
    for (QWidget* w : lists_)
        w->setVisible(!shown);
    for (QWidget* w : captions_)
        w->setVisible(!shown);
}

void FinderPage::enterFindChord()
{
    showScaleGrids(false);
    title_->setText(QStringLiteral("Chord Finder"));
    hint_->setText(QStringLiteral("draw some chord and see its name for different strings as root"));
    if (!fretboard_)
        return;
    // The controller is told the mode first. Then the finder's frets are labelled, shown as a
    // voicing and named from the state.
    fretboard_->setFindScaleShown(false);
    const Voicing frets = finderVoicing(state().finder);
    fretboard_->labelDrawnNotes(frets);
    fretboard_->showVoicing(frets);
    computeRootLists();
}

void FinderPage::enterFindScale()
{
    showScaleGrids(true);
    title_->setText(QStringLiteral("Scale Finder"));
    hint_->setText(QStringLiteral("draw some scale and see its name for different notes as root"));
    if (!fretboard_)
        return;
    fretboard_->setFindScaleShown(true);
    // The picked names are joined and parsed back into notes for labelling and display.
    const NoteList notes = parseNoteList(join(state().finder.pickedNotes));
    fretboard_->labelDrawnNotes(notes);
    fretboard_->showSelectedNotes(notes);
    fillResultGrids();
}

void FinderPage::rootChanged()
{
    // Nothing happens unless the state's finder policy is on. findScaleShown then decides which
    // mode is entered again.
    if (!fretboard_ || !state().policy.finder)
        return;
    if (state().finder.findScaleShown)
        enterFindScale();
    else
        enterFindChord();
}

void FinderPage::computeRootLists()
{
    if (!fretboard_)
        return;
    const DrawingState& s = state();
    // The lists come back indexed by string number, matching lists_. Each name is rewritten in the
    // display naming, one per line, and an empty list clears its box.
    const RootLists lists = chordFinderRootLists(s.finder.finderFrets, s.model, fretboardType(s.fretboard.type));
    for (std::size_t i = 0; i < lists.size(); ++i) {
        QStringList names;
        for (const std::string& name : lists[i])
            names << toQString(chordNameIn(name, s.display.naming));
        lists_[i]->setPlainText(names.join(u'\n'));
    }
}

void FinderPage::fillResultGrids()
{
    // Only the column headings are rewritten in the chosen naming; scale names are shown as
    // findScales returns them.
    const ScaleFinderColumns columns = findScales(fretboard_ ? state().finder.pickedNotes : TextList{});
    for (int i = 0; i < kScaleFinderColumns; ++i) {
        // Result columns 0-5 fill the upper grid and 6-11 the lower grid, at i mod 6; column 8 is
        // the lower grid's third column.
        StringGrid* grid = i < kGridColumns ? upper_ : lower_;
        const int column = i % kGridColumns;
        const ScaleFinderColumn& found = columns[static_cast<std::size_t>(i)];
        grid->setCell(column, 0, toQString(writeNoteNames(found.heading, naming())));
        // Rows 1-5 take up to five scales. Rows beyond those found are blanked, so earlier results
        // do not linger.
        for (int row = 1; row < kGridRows; ++row) {
            const auto index = static_cast<std::size_t>(row - 1);
            grid->setCell(column, row, index < found.scales.size() ? toQString(found.scales[index]) : QString());
        }
    }
}

bool FinderPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == clear_) {
        switch (event->type()) {
        case QEvent::Enter:
            style::setTextColour(clear_, kClearHovered);
            break;
        case QEvent::Leave:
            style::setTextColour(clear_, kText);
            break;
        case QEvent::MouseButtonPress:
            // Only a left click with a controller clears the board and is consumed. Other presses
            // pass on to the base filter.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && fretboard_) {
                fretboard_->clearFretboard();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FinderPage::clearResults()
{
    for (QPlainTextEdit* list : lists_)
        list->clear();
    // After the cells are cleared, the headings are rewritten from pitch::combinedName(1..12), so
    // the grids keep their root columns with no scales.
    upper_->clearCells();
    lower_->clearCells();
    for (int i = 0; i < kScaleFinderColumns; ++i)
        (i < kGridColumns ? upper_ : lower_)
            ->setCell(i % kGridColumns, 0, toQString(writeNoteNames(pitch::combinedName(i + 1), naming())));
}

void FinderPage::copyVoicing(const Voicing& voicing)
{
    if (!fretboard_)
        return;
    // The frets go to the controller first, so the lists computed next read them back from its
    // state.
    fretboard_->setFinderFrets(finderFretsOf(voicing));
    computeRootLists();
}

} // namespace fretlore

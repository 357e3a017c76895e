/*
 * Builds the Options page from hand-placed widgets and ties each control both ways to the
 * FretboardController and its FretboardOptions: a control's change calls the controller's setter,
 * and the controller's change signals move the control back, where the setter then finds nothing
 * new. Every control takes its first value before these connections are made, so building the page
 * changes nothing. The tuning list is a three-column StringGrid (name, category, notes) of the
 * current fretboard type's tunings, scrolled by a GaugeBar; followTuning rebuilds it only when its
 * rows or texts differ, and marks the current tuning. Own tunings are added, edited and deleted
 * through changeOwnTuningsFile, which rereads and rewrites the tunings file under its lock and
 * shows any failure in a message box.
 */
#include "app/pages/options_page.h"

#include "app/own_tunings_file.h"
#include "app/pages/own_tuning_dialog.h"
#include "app/window_size.h"
#include "fretboard/qt/fretboard_controller.h"
#include "fretboard/types.h"
#include "support/qt_text.h"
#include "widgets/gauge_bar.h"
#include "widgets/page_style.h"
#include "widgets/string_grid.h"

#include <array>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>
#include <array>

namespace fretlore {

namespace {

// Every check box made here gets a 160×20 rectangle at (x, y) and the check box style of the other
// pages.
QCheckBox* makeCheckBox(QWidget* parent, const char* name, const QString& caption, bool checked, int x, int y)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setChecked(checked);
    box->setGeometry(x, y, 160, 20);
    style::makeCheckBox(box);
    return box;
}

// The row colours and text colours the tuning list's drawCell handler paints with.
const QColor kCurrentRow(0x5a, 0x3c, 0x10);
const QColor kNameText(0xe2, 0xe2, 0xe2);
const QColor kCategoryText(0x8c, 0x88, 0x80);
// The category on the current row's amber: lighter, to stay readable there.
const QColor kCategoryOnCurrent(0xb8, 0xb2, 0xa8);
const QColor kNotesText(0xff, 0xc2, 0x5a);

// The longest names ("Trevin-the rain song", "Bass 5 Standard C") and note lists shown whole.
constexpr int kNameColumn = 120;
constexpr int kCategoryColumn = 56;
constexpr int kNotesColumn = 112;

} // namespace

// Each size item carries its percent as data.
int OptionsPage::chosenWindowSize() const { return size_->currentData().toInt(); }

// A percent that is not offered selects the first size rather than leaving the box without a
// current item.
void OptionsPage::setChosenWindowSize(int percent)
{
    const int index = size_->findData(percent);
    size_->setCurrentIndex(index >= 0 ? index : 0);
}

// Example: the heading reads "Tuning:   " followed by the tuning's name, four spaces, and its
// notes written in the given naming.
QString OptionsPage::tuningCaptionText(int row, NoteNaming naming)
{
    const ListedTuning tuning = listedTuning(row);
    return QStringLiteral("Tuning:   ") + toQString(tuning.name) + QStringLiteral("    ") +
           toQString(listedTuningNotes(tuning, naming));
}

// The three group boxes and both button groups are made in the initialiser list, so the code below
// can place controls inside them.
OptionsPage::OptionsPage(FretboardController* controller, QWidget* parent)
    : QWidget(parent), controller_(controller), typeGroup_(new QGroupBox(QStringLiteral("Fretboard type"), this)),
      typeButtons_(new QButtonGroup(this)), leftHanded_(nullptr),
      displayGroup_(new QGroupBox(QStringLiteral("Display"), this)), keyboard_(nullptr), keyNames_(nullptr),
      fretNumbers_(nullptr), dotsGroup_(new QGroupBox(QStringLiteral("Dots"), this)),
      dotButtons_(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("OptionsPage"));
    // The controls are placed by hand; the page never shrinks below them.
    setMinimumSize(kPageWidth, kPageHeight);
    setAutoFillBackground(true);
    setPalette(style::blackPalette(palette()));
    setFont(style::uiFont(11));
    // Group boxes and radio buttons dressed like the check boxes of the other pages.
    setStyleSheet(QStringLiteral(
        "QGroupBox { color: #ffc25a; font-weight: 600; border: 1px solid #3a3834; border-radius: 4px;"
        "  margin-top: 8px; padding-top: 6px; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 4px; }"
        "QRadioButton { color: #e2e2e2; spacing: 7px; background: transparent; }"
        "QRadioButton:hover { color: #ffe2ae; }"
        "QPushButton { color: #e2e2e2; background: #1c1c20; border: 1px solid #5a5650; border-radius: 3px;"
        "  padding: 0 4px; }"
        "QPushButton:hover { border-color: #d99a3e; }"
        "QPushButton:disabled { color: #8a847a; border-color: #3a3834; }"
        "QSpinBox { color: #e2e2e2; background: #141416; border: 1px solid #5a5650; border-radius: 3px;"
        "  padding: 0 2px; }"
        "QSpinBox:focus { border-color: #d99a3e; }"
        "QComboBox { color: #e2e2e2; background: #141416; border: 1px solid #5a5650; border-radius: 3px;"
        "  padding: 0 6px; }"
        "QComboBox:hover, QComboBox:focus { border-color: #d99a3e; }"
        "QComboBox QAbstractItemView { color: #e2e2e2; background: #141416; selection-background-color: #9a5c18; }"
        "QRadioButton::indicator { width: 12px; height: 12px; border: 1px solid #5a5650; border-radius: 7px;"
        "  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #0e0e10, stop:1 #2a2a2e); }"
        "QRadioButton::indicator:hover { border-color: #d99a3e; }"
        "QRadioButton::indicator:checked { border: 1px solid #ffdfa0;"
        "  background: qradialgradient(cx:0.5, cy:0.5, radius:0.6, fx:0.4, fy:0.35, stop:0 #ffe2a0, stop:0.5 #ffc25a,"
        "  stop:1 #c87416); }"));
    // Read once, to give each control its first value before any handler is connected.
    const DrawingState& state = controller_->state();

    // Left column: the nine fretboards.
    typeGroup_->setObjectName(QStringLiteral("fretboardTypeGroup"));
    typeGroup_->setGeometry(8, 8, 170, 232);
    // Each radio button's id is its fretboard type number, and its row follows from it: y = 22 +
    // 22 × type, so type 0 sits at 22 and type 8 at 198, inside the 232-pixel-high group.
    for (const FretboardTypeInfo& info : fretboardTypes()) {
        auto* button = new QRadioButton(
            QString::fromLatin1(info.caption.data(), static_cast<qsizetype>(info.caption.size())), typeGroup_);
        button->setGeometry(10, 22 + 22 * info.type, 150, 20);
        typeButtons_->addButton(button, info.type);
    }
    // Checked before the idToggled handler is connected, so this does not call
    // chooseFretboardType.
    typeButtons_->button(state.fretboard.type)->setChecked(true);

    // The list is built before the own-tuning buttons. Until those buttons exist, followTuning
    // skips enabling them, so it runs again once they are made.
    buildTuningList();
    buildOwnTuningButtons();
    followTuning();

    // Under the tuning list: the capo.
    auto* capoCaption = new QLabel(QStringLiteral("Capo"), this);
    capoCaption->setGeometry(kTuningListLeft + 210, 202, 32, 20);
    style::setTextColour(capoCaption, kNameText);
    capo_ = new QSpinBox(this);
    capo_->setObjectName(QStringLiteral("capoBox"));
    capo_->setAccessibleName(QStringLiteral("Capo"));
    // Fret 0 is shown as "none" through the special value text.
    capo_->setRange(0, kHighestCapo);
    capo_->setSpecialValueText(QStringLiteral("none"));
    // Set before valueChanged is connected, so the controller's capo is not written back at build.
    capo_->setValue(controller_->capo());
    capo_->setGeometry(kTuningListLeft + 244, 200, 58, 24);
    capo_->setToolTip(QStringLiteral("The fret of the capo: open strings sound there ([ and ] move it)"));

    // Right of the tuning list: the view options and the dot style.
    const int x = kTuningListLeft + 310;
    leftHanded_ =
        makeCheckBox(this, "leftHandedBox", QStringLiteral("Left handed"), state.fretboard.leftHanded, x + 10, 8);

    displayGroup_->setObjectName(QStringLiteral("displayGroup"));
    displayGroup_->setGeometry(x, 34, 180, 92);
    keyboard_ =
        makeCheckBox(displayGroup_, "keyboardBox", QStringLiteral("keyboard"), state.fretboard.keyboardShown, 10, 20);
    keyNames_ = makeCheckBox(displayGroup_, "keyNamesBox", QStringLiteral("notes for keyboard"),
                             state.fretboard.keyNames, 10, 42);
    fretNumbers_ = makeCheckBox(displayGroup_, "fretNumbersBox", QStringLiteral("fret numbers"),
                                state.fretboard.fretNumbers, 10, 64);

    dotsGroup_->setObjectName(QStringLiteral("dotsGroup"));
    dotsGroup_->setGeometry(x, 134, 180, 92);
    const char* dotCaptions[] = {"dots only (with root)", "notes", "degrees of major scale"};
    // The ids 0..2 are the DotStyle values cast to and from in the dotStyle handlers.
    for (int i = 0; i < 3; ++i) {
        auto* button = new QRadioButton(QLatin1String(dotCaptions[i]), dotsGroup_);
        button->setGeometry(10, 20 + 22 * i, 165, 20);
        dotButtons_->addButton(button, i);
    }
    dotButtons_->button(static_cast<int>(state.display.dotStyle))->setChecked(true);

    // Starts checked; nothing here reads it back except the settings.
    splash_ = makeCheckBox(this, "splashBox", QStringLiteral("Show splash screen"), true, x + 10, 230);

    // Right of the view options: the window's size, which Qt can only set as the program starts.
    auto* sizeCaption = new QLabel(QStringLiteral("Size"), this);
    sizeCaption->setGeometry(x + 192, 40, 80, 18);
    style::setTextColour(sizeCaption, kNameText);
    size_ = new QComboBox(this);
    size_->setObjectName(QStringLiteral("sizeBox"));
    // The item's data is the percent that chosenWindowSize returns.
    for (const int percent : kWindowSizes)
        size_->addItem(QStringLiteral("%1%").arg(percent), percent);
    size_->setGeometry(x + 192, 60, 78, 24);
    size_->setToolTip(QStringLiteral("The size of the whole window"));
    // With the applied size chosen, the note stays hidden until a different size is picked.
    setChosenWindowSize(appliedWindowSize());
    sizeNote_ = new QLabel(QStringLiteral("from the next start"), this);
    sizeNote_->setObjectName(QStringLiteral("sizeNote"));
    sizeNote_->setGeometry(x + 192, 88, 96, 18);
    sizeNote_->setFont(style::uiFont(10));
    style::setTextColour(sizeNote_, kCategoryText);
    sizeNote_->hide();
    // The note shows only while the chosen size differs from the one the program started with;
    // picking the applied size again hides it.
    connect(size_, &QComboBox::currentIndexChanged, this,
            [this] { sizeNote_->setVisible(chosenWindowSize() != appliedWindowSize()); });

    // Below it: how notes are written everywhere in the window.
    auto* namesCaption = new QLabel(QStringLiteral("Note names"), this);
    namesCaption->setGeometry(x + 192, 112, 90, 18);
    style::setTextColour(namesCaption, kNameText);
    noteNames_ = new QComboBox(this);
    noteNames_->setObjectName(QStringLiteral("noteNamesBox"));
    noteNames_->setAccessibleName(QStringLiteral("Note names"));
    const char* namingCaptions[] = {"program", "letter first", "by key", "German", "solfège"};
    // The row index is the NoteNaming value, cast both ways below.
    for (int i = 0; i < 5; ++i)
        noteNames_->addItem(QString::fromUtf8(namingCaptions[i]), i);
    noteNames_->setGeometry(x + 192, 132, 92, 24);
    noteNames_->setToolTip(QStringLiteral("How note names are written: #F, F#, Bb7 = Bb D F Ab, Fis, Fa#"));
    namesCaption->setBuddy(noteNames_);
    // Set before the handler below is connected, so setNoteNaming is not called at build.
    noteNames_->setCurrentIndex(static_cast<int>(controller_->options().noteNaming()));
    connect(noteNames_, &QComboBox::currentIndexChanged, this,
            [this](int index) { controller_->options().setNoteNaming(static_cast<NoteNaming>(index)); });
    // A naming change made elsewhere moves the box; the box's own handler then calls setNoteNaming
    // with the value that is already set.
    connect(&controller_->options(), &FretboardOptions::noteNamingChanged, this, [this](NoteNaming naming) {
        noteNames_->setCurrentIndex(static_cast<int>(naming));
        // The tunings' notes are written so too.
        followTuning();
    });
    // Under it: every text lifted to a readable contrast.
    highContrast_ = makeCheckBox(this, "highContrastBox", QStringLiteral("high contrast"), false, x + 192, 164);
    // Narrowed from makeCheckBox's 160 pixels to fit the column beside the group boxes.
    highContrast_->resize(100, 20);
    // Lowest: what the program listens to (the tuner, drills answered by playing, MIDI).
    inputs_ = new QPushButton(QStringLiteral("Inputs\u2026"), this);
    inputs_->setObjectName(QStringLiteral("inputsButton"));
    inputs_->setGeometry(x + 192, 192, 78, 24);
    inputs_->setToolTip(QStringLiteral("The audio input and the MIDI input"));
    // The click is only passed on; this page opens no dialog itself.
    connect(inputs_, &QPushButton::clicked, this, &OptionsPage::inputsRequested);

    // Top right: who made this and which version.
    aboutLabel_ =
        new QLabel(QStringLiteral("<a href=\"about\" style=\"color:#ffc86a; text-decoration:none\">About</a>"), this);
    aboutLabel_->setObjectName(QStringLiteral("aboutLabel"));
    // The link's own colour, in the palette too, where the readability check reads it.
    style::setTextColour(aboutLabel_, QColor(0xff, 0xc8, 0x6a));
    aboutLabel_->setFont(style::uiFont(12, QFont::DemiBold));
    aboutLabel_->setGeometry(kPageWidth - 70, 8, 54, 20);
    aboutLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    aboutLabel_->setCursor(Qt::PointingHandCursor);
    aboutLabel_->setToolTip(QStringLiteral("About Fretlore"));
    connect(aboutLabel_, &QLabel::linkActivated, this, &OptionsPage::aboutRequested);

    // The controls run their handlers on every change of state, whoever changes them.
    connect(typeButtons_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            controller_->chooseFretboardType(id);
    });
    connect(dotButtons_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            controller_->options().setDotStyle(static_cast<DotStyle>(id));
    });
    // The capo is tied both ways. The loop ends because the spin box emits valueChanged only when
    // its value really changes.
    connect(capo_, &QSpinBox::valueChanged, controller_, &FretboardController::setCapo);
    connect(controller_, &FretboardController::capoChanged, capo_, &QSpinBox::setValue);
    connect(leftHanded_, &QCheckBox::toggled, &controller_->options(), &FretboardOptions::setLeftHanded);
    connect(keyboard_, &QCheckBox::toggled, &controller_->options(), &FretboardOptions::setKeyboardShown);
    connect(keyNames_, &QCheckBox::toggled, &controller_->options(), &FretboardOptions::setKeyNames);
    connect(fretNumbers_, &QCheckBox::toggled, &controller_->options(), &FretboardOptions::setFretNumbers);
    // Its state matters only when the settings are written.
    connect(splash_, &QCheckBox::toggled, controller_, &FretboardController::focusView);

    // Changes made elsewhere move the controls; their handlers then find nothing to change.
    connect(controller_, &FretboardController::fretboardTypeChanged, this, [this](int type) {
        // A new type has its own run of tunings, so the list is rebuilt for it.
        typeButtons_->button(type)->setChecked(true);
        followTuning();
    });
    connect(controller_, &FretboardController::tuningChanged, this, &OptionsPage::followTuning);
    connect(&controller_->options(), &FretboardOptions::dotStyleChanged, this,
            [this](int index) { dotButtons_->button(index)->setChecked(true); });
    connect(&controller_->options(), &FretboardOptions::leftHandedChanged, leftHanded_, &QCheckBox::setChecked);
    connect(&controller_->options(), &FretboardOptions::keyboardShownChanged, keyboard_, &QCheckBox::setChecked);
    connect(&controller_->options(), &FretboardOptions::keyNamesChanged, keyNames_, &QCheckBox::setChecked);
    connect(&controller_->options(), &FretboardOptions::fretNumbersChanged, fretNumbers_, &QCheckBox::setChecked);
}

void OptionsPage::buildTuningList()
{
    // The list is exactly as wide as its three columns, 120 + 56 + 112 = 288 pixels, with no room
    // for a scroll bar of its own; the GaugeBar sits to its right.
    const int listWidth = kNameColumn + kCategoryColumn + kNotesColumn;
    const int listHeight = kVisibleTuningRows * kTuningRowHeight;

    tuningCaption_ = new QLabel(this);
    tuningCaption_->setObjectName(QStringLiteral("tuningCaption"));
    tuningCaption_->setGeometry(kTuningListLeft, 8, 300, 18);
    tuningCaption_->setFont(style::uiFont(11, QFont::DemiBold));
    style::setTextColour(tuningCaption_, kNotesText);

    tuningList_ = new StringGrid(this);
    tuningList_->setObjectName(QStringLiteral("tuningList"));
    tuningList_->setAccessibleName(QStringLiteral("Tunings"));
    tuningList_->setFont(style::uiFont(11));
    tuningList_->setColumnWidths({kNameColumn, kCategoryColumn, kNotesColumn});
    tuningList_->setDefaultRowHeight(kTuningRowHeight);
    tuningList_->setGeometry(kTuningListLeft, 32, listWidth, listHeight);
    // Paints every cell itself: the current row on amber, names light, categories grey (lighter on
    // amber), notes in amber-yellow, with the text inset 3 pixels on the left and cut with an
    // ellipsis where it does not fit.
    tuningList_->setDrawCell([this](QPainter& p, int column, int row, const QRect& rect) {
        const bool current = tuningList_->currentCell().y() == row;
        p.fillRect(rect, current ? kCurrentRow : QColor(Qt::black));
        p.setFont(tuningList_->font());
        p.setPen(column == 0 ? kNameText : column == 1 ? (current ? kCategoryOnCurrent : kCategoryText) : kNotesText);
        const QRect text = rect.adjusted(3, 0, -1, 0);
        p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(tuningList_->cell(column, row), Qt::ElideRight, text.width()));
    });
    // Only a name selects its tuning; a category or a note list selects nothing.
    tuningList_->setSelectCellHandler([this](int column, int row) {
        // Returning false leaves the current cell as it was; a row outside the list selects
        // nothing.
        if (column != 0 || row < 0 || row >= static_cast<int>(listedRows_.size()))
            return false;
        // A grid row maps to a listed tuning row through listedRows_, which followTuning keeps in
        // step with the cells.
        controller_->selectTuning(listedRows_[static_cast<std::size_t>(row)]);
        return true;
    });

    tuningBar_ = new GaugeBar(this);
    tuningBar_->setObjectName(QStringLiteral("tuningScrollBar"));
    tuningBar_->setGeometry(kTuningListLeft + listWidth + 4, 32, 12, listHeight);
    // A range of 0..0 until followTuning knows how many rows there are.
    tuningBar_->setRange(0, 0);
    connect(tuningBar_, &GaugeBar::changed, tuningList_, &StringGrid::setTopRow);
    connect(tuningList_, &StringGrid::topRowChanged, this, [this](int row) {
        // The blocker keeps the bar's changed signal from calling setTopRow back on the list that
        // has just scrolled.
        const QSignalBlocker quiet(tuningBar_);
        tuningBar_->setPosition(row);
    });

    followTuning();
}

void OptionsPage::followTuning()
{
    const FretboardState& board = controller_->state().fretboard;
    const NoteNaming naming = controller_->state().display.naming;
    // The listed tuning rows for the current type's run of tunings; own tunings are numbered from
    // kTuningCount on.
    const std::vector<int> rows = listedRows(fretboardType(board.type).tuningRun());
    const int count = static_cast<int>(rows.size());
    // A tuning of one's own renamed or retuned keeps its row: the texts are compared too.
    const auto texts = [&](int row) {
        const ListedTuning tuning = listedTuning(row);
        // The catalogue's category as stored, trailing blank and all.
        return std::array<QString, 3>{
            toQString(tuning.name), row < kTuningCount ? toQString(tuningAt(row).category) : toQString(tuning.category),
            toQString(listedTuningNotes(tuning, naming))};
    };
    // Nothing is rebuilt only when the rows match and every cell still holds the same text.
    // Renaming an own tuning keeps the rows but changes a name, so the grid is refilled while
    // keeping its scroll position.
    bool same = rows == listedRows_;
    for (int listRow = 0; same && listRow < count; ++listRow) {
        const auto cells = texts(rows[static_cast<std::size_t>(listRow)]);
        for (int column = 0; column < 3; ++column)
            same = same && tuningList_->cell(column, listRow) == cells[static_cast<std::size_t>(column)];
    }
    if (!same) {
        // Taken before listedRows_ is overwritten, because only a different set of rows scrolls
        // the list back to the top.
        const bool sameRows = rows == listedRows_;
        listedRows_ = rows;
        tuningList_->clearCells();
        tuningList_->setRowCount(count);
        for (int listRow = 0; listRow < count; ++listRow) {
            const auto cells = texts(rows[static_cast<std::size_t>(listRow)]);
            for (int column = 0; column < 3; ++column)
                tuningList_->setCell(column, listRow, cells[static_cast<std::size_t>(column)]);
        }
        if (!sameRows)
            tuningList_->setTopRow(0);
        // For example, 30 rows with 8 visible give a range of 0 to 22. std::max(count, 1) keeps an
        // empty list from dividing by zero in the handle size.
        tuningBar_->setRange(0, std::max(0, count - kVisibleTuningRows));
        tuningBar_->setHandleSize(tuningList_->height() * kVisibleTuningRows / std::max(count, 1));
        // The bar hides when every row fits.
        tuningBar_->setVisible(count > kVisibleTuningRows);
    }
    // If the current tuning is not in this list, the current cell and the heading keep what they
    // showed before.
    const auto at = std::find(rows.begin(), rows.end(), board.tuningRow);
    if (at != rows.end()) {
        tuningList_->setCurrentCell(0, static_cast<int>(at - rows.begin()));
        tuningCaption_->setText(tuningCaptionText(board.tuningRow, naming));
    }
    // Only rows from kTuningCount on are own tunings, and only those can be edited or deleted.
    const bool own = board.tuningRow >= kTuningCount;
    // Null during the first call from buildTuningList, before the buttons exist.
    if (editTuning_ != nullptr) {
        editTuning_->setEnabled(own);
        deleteTuning_->setEnabled(own);
    }
    // Repaints so the current-row highlight follows a current cell that moved without the texts
    // changing.
    tuningList_->update();
}

void OptionsPage::buildOwnTuningButtons()
{
    const auto make = [this](const char* name, const QString& caption, int x, int width) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(QLatin1String(name));
        button->setGeometry(kTuningListLeft + x, 200, width, 24);
        // No focus, so a click on them leaves the keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    };
    newTuning_ = make("newTuningButton", QStringLiteral("New tuning\u2026"), 0, 92);
    editTuning_ = make("editTuningButton", QStringLiteral("Edit\u2026"), 96, 50);
    deleteTuning_ = make("deleteTuningButton", QStringLiteral("Delete"), 150, 52);
    // -1 is outside the own tunings, which editOwnTuning reads as a new tuning.
    connect(newTuning_, &QPushButton::clicked, this, [this] { editOwnTuning(-1); });
    // The current row minus kTuningCount is the own tuning's index; followTuning enables this
    // button only on such rows.
    connect(editTuning_, &QPushButton::clicked, this,
            [this] { editOwnTuning(controller_->state().fretboard.tuningRow - kTuningCount); });
    connect(deleteTuning_, &QPushButton::clicked, this, &OptionsPage::deleteOwnTuning);
}

std::optional<OwnTunings> OptionsPage::changeOwnTuningsFile(const std::function<void(OwnTunings&)>& change)
{
    try {
        // Any std::exception ends up here: SettingsError from the file, and anything change itself
        // throws. The warning shows its text and nullopt tells the caller nothing changed.
        return changeOwnTunings(ownTuningsPath(), change);
    } catch (const std::exception& e) {
        QMessageBox::warning(this, QStringLiteral("Tunings"), QString::fromStdString(e.what()));
        return std::nullopt;
    }
}

void OptionsPage::editOwnTuning(int index)
{
    // An index outside the own tunings, -1 among them, makes the dialog add a new tuning.
    const bool editing = index >= 0 && index < ownTunings().count();
    // The dialog starts from the tuning now on the fretboard, with the capo cleared, since the
    // capo is set apart.
    Tuning start = controller_->state().model.tuning();
    start.setCapo(0);
    const QString name = editing ? toQString(ownTunings().all()[static_cast<std::size_t>(index)].name) : QString();
    OwnTuningDialog dialog(start, name, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The file is read again before the change: another copy may have changed it meanwhile, so the
    // tuning edited is found by its name, not by its place.
    const std::string newName = dialog.name().toStdString();
    const auto tunings = changeOwnTuningsFile([&](OwnTunings& tunings) {
        // If another copy has removed or renamed the edited tuning since, the name is not found
        // and the edit is added as a new tuning.
        const auto edited = editing ? tunings.find(name.toStdString()) : std::nullopt;
        if (edited)
            tunings.replace(*edited, newName, dialog.tuning());
        else
            tunings.add(newName, dialog.tuning());
    });
    if (!tunings)
        return;
    // Own tuning i is listed at row kTuningCount + i, found by its new name in the list just
    // written.
    controller_->selectTuning(kTuningCount + *tunings->find(newName));
    followTuning(); // a rename alone changes no tuning, but the list and the heading show the name
}

void OptionsPage::deleteOwnTuning()
{
    const int row = controller_->state().fretboard.tuningRow;
    // Does nothing unless the current row is an own tuning that still exists in the list.
    if (row < kTuningCount || row - kTuningCount >= ownTunings().count())
        return;
    // The name is captured now because removal goes by name in the list read again under the lock.
    const std::string name = ownTunings().all()[static_cast<std::size_t>(row - kTuningCount)].name;
    const QString question = QStringLiteral("Delete the tuning \u201c%1\u201d?").arg(toQString(name));
    // A confirm_ function, when set, answers in place of the message box; the box defaults to No.
    const bool confirmed = confirm_ ? confirm_(question)
                                    : QMessageBox::question(this, QStringLiteral("Tunings"), question,
                                                            QMessageBox::Yes | QMessageBox::No,
                                                            QMessageBox::No) == QMessageBox::Yes;
    if (!confirmed)
        return;
    // A failed change was already shown in a message box, and the selection stays as it was.
    if (!changeOwnTuningsFile([&](OwnTunings& tunings) { tunings.remove(name); }))
        return;
    // The rows after it move up; the fretboard goes back to the first tuning of its list.
    controller_->selectTuning(fretboardType(controller_->state().fretboard.type).tuningRun().first);
}

} // namespace fretlore

/*
 * Turns the typed chord text and the voicing controls into a planned progression and shows it as a
 * strip of chord boxes, with a fretboard view of the chosen chord below. Every edit goes through
 * document(), which reads the controls, and then replan(), which parses and plans the chords into
 * plan_; the strip, the board and the summary are then refreshed from plan_. pins_ holds the
 * voicings the user fixed with Next voicing; any edit of the chords or settings clears them.
 * During playback the ticker_ timer polls clock_ to find the sounding chord, and the single-shot
 * handOff_ restarts the sound at a later beat after a tempo change or at the end of a looped pass.
 */
#include "progressions/qt/progression_window.h"

#include "diagrams/chord_diagram.h"
#include "diagrams/qt/diagram_painter.h"
#include "fretboard/qt/geometry_loader.h"
#include "fretboard/types.h"
#include "music/chords.h"
#include "music/pitch.h"
#include "support/atomic_file.h"
#include "support/regular_file.h"
#include "widgets/page_style.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace fretlore {

namespace {

// Box size and gap of the strip, in pixels; boxRect, the strip's width and the scroll area's
// height all come from these, e.g. box 2 starts at x = 6 + 2 * (96 + 6) = 210.
constexpr int kBoxWidth = 96;
constexpr int kBoxHeight = 128;
constexpr int kBoxGap = 6;
// A progression file is a few lines; anything larger is not one.
constexpr qint64 kLargestFile = 64 * 1024;

// Beside the look of the windows beside the main one: the chord text and the strip of boxes.
const char* const kOwnStyle =
    "QPlainTextEdit { background: #1a1a1a; border: 1px solid #4a4a4a; padding: 1px 3px; font-size: 14px; }"
    "QScrollArea { background: #101010; border: 1px solid #303030; }";

// Buttons never take keyboard focus, so a click does not move focus off the window or the chord
// text.
QPushButton* makeButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    style::makeCaption(label);
    return label;
}

// The string sets offered: every string, then each run of three to five adjacent strings.
std::vector<std::optional<StringSet>> stringChoices(const Neck& neck)
{
    // Index 0 is nullopt, meaning all strings; document() and setDocument() map the combo box
    // index to this list by position, so both must build it from the same neck. With slots 0 to 5
    // this gives "all", four sets of three, three of four and two of five: 10 entries.
    std::vector<std::optional<StringSet>> choices{std::nullopt};
    const int first = neck.board().firstSlot;
    const int last = neck.board().lastSlot;
    for (int width = 3; width <= 5; ++width)
        for (int high = first; high + width - 1 <= last; ++high)
            choices.push_back(StringSet{high, high + width - 1});
    return choices;
}

// The main window's neck without its capo: the window sets its own.
Neck mainNeck(const Scene& main)
{
    // The capo is zeroed because the planner picks its own capo, from the Capo box or
    // automatically, and must not start from the main window's.
    Tuning tuning = main.model.tuning();
    tuning.setCapo(0);
    return Neck(main.fretboard.type, tuning);
}

} // namespace

// ---------------------------------------------------------------------------------------------------

ChordStrip::ChordStrip(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("chordStrip"));
    setCursor(Qt::PointingHandCursor);
    // Room for one box and a gap above and below it.
    setMinimumHeight(kBoxHeight + 2 * kBoxGap);
}

// The strip keeps the pointer without owning it; the window passes its own plan_, or nullptr when
// planning failed. The width fits every box, and at least one even when there is none: three
// chords give 3 * 102 + 6 = 312 pixels. A selection that still fits the new plan is kept, while
// the sounding mark is always cleared.
void ChordStrip::setPlan(const PlannedProgression* plan)
{
    plan_ = plan;
    const int count = plan ? static_cast<int>(plan->chords.size()) : 0;
    setFixedWidth(std::max(1, count) * (kBoxWidth + kBoxGap) + kBoxGap);
    if (selected_ && (!plan || *selected_ >= plan->chords.size()))
        selected_.reset();
    sounding_.reset();
    update();
}

void ChordStrip::setNaming(NoteNaming naming)
{
    naming_ = naming;
    update();
}

void ChordStrip::setSelected(std::optional<std::size_t> index)
{
    selected_ = index;
    update();
}

// Repaints only on a real change, because stop() sets nullopt even when nothing is sounding.
void ChordStrip::setSounding(std::optional<std::size_t> index)
{
    if (sounding_ == index)
        return;
    sounding_ = index;
    update();
}

QRect ChordStrip::boxRect(std::size_t index) const
{
    // Box i starts after i whole box-plus-gap steps and one leading gap: box 0 at x = 6, box 1 at
    // x = 108.
    return QRect(kBoxGap + static_cast<int>(index) * (kBoxWidth + kBoxGap), kBoxGap, kBoxWidth, kBoxHeight);
}

// Boxes are painted left to right in plan order. The sounding box gets a different fill, and the
// selected one a blue ring drawn 2 px outside it.
void ChordStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0x10, 0x10, 0x10));
    if (!plan_)
        return;
    p.setRenderHint(QPainter::Antialiasing);
    // bar starts at 0, so a bar line is drawn before a chord whose bar number differs from that of
    // the chord before it, or from 0 for the first chord.
    int bar = 0;
    for (std::size_t i = 0; i < plan_->chords.size(); ++i) {
        const PlannedChord& chord = plan_->chords[i];
        const QRect box = boxRect(i);
        const bool sounding = sounding_ == i;
        const bool selected = selected_ == i;
        // The box on paper, as it prints; the sounding one glows amber.
        p.setPen(Qt::NoPen);
        p.setBrush(sounding ? QColor(0xff, 0xd2, 0x7a) : QColor(0xf4, 0xf1, 0xea));
        p.drawRoundedRect(box, 5, 5);
        if (selected) {
            p.setPen(QPen(QColor(0x3a, 0x9a, 0xff), 3));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(box.adjusted(-2, -2, 2, 2), 6, 6);
        }
        // plan_->progression.chords is read with the same index as plan_->chords, so the two lists
        // are taken to run in parallel.
        const int chordBar = plan_->progression.chords[i].bar;
        if (chordBar != bar) {
            // A bar line before the first chord of each bar.
            p.setPen(QPen(QColor(0x90, 0x90, 0x90), 2));
            p.drawLine(box.left() - kBoxGap / 2, box.top() + 8, box.left() - kBoxGap / 2, box.bottom() - 8);
            bar = chordBar;
        }
        // Leaves 14 px at the bottom for the footer line drawn at box.bottom() - 14.
        const QRect inner = box.adjusted(4, 4, -4, -14);
        if (const Voicing* voicing = chord.voicing()) {
            ChordDiagramRequest request;
            request.voicing = *voicing;
            request.neck = plan_->neck;
            request.name = chord.symbol.text(naming_);
            request.root = chord.symbol.root.sharpName();
            request.naming = naming_;
            try {
                paintChordBox(p, chordDiagram(request), inner);
            } catch (const DiagramError&) {
                // A voicing the box cannot hold is drawn as its name alone.
            }
        } else {
            // Without a voicing, the upper half of the box holds the chord's name and the lower
            // half says whether it is a rest or a chord the family cannot voice.
            p.setPen(QColor(0x30, 0x30, 0x30));
            p.setFont(style::uiFont(16, QFont::Bold));
            p.drawText(inner.adjusted(0, 0, 0, -inner.height() / 2), Qt::AlignCenter,
                       QString::fromStdString(chord.symbol.text(naming_)));
            p.setFont(style::uiFont(10));
            p.setPen(QColor(0x80, 0x30, 0x20));
            p.drawText(inner.adjusted(2, inner.height() / 2, -2, 0), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                       chord.symbol.rest ? QStringLiteral("rest") : QStringLiteral("no voicing"));
        }
        p.setFont(style::uiFont(10));
        p.setPen(QColor(0x50, 0x50, 0x50));
        QString foot = QString::fromStdString(chord.numeral);
        // The dot marks a voiced chord that has exactly one candidate.
        if (chord.candidates.size() == 1 && chord.voicing() && !chord.symbol.rest)
            foot += QStringLiteral("  \u25cf"); // pinned or the only one
        p.drawText(QRect(box.left(), box.bottom() - 14, box.width(), 13), Qt::AlignCenter, foot);
    }
}

// Hit-tests each box in turn; a click in a gap, or when there is no plan, emits nothing.
void ChordStrip::mousePressEvent(QMouseEvent* event)
{
    if (!plan_)
        return;
    for (std::size_t i = 0; i < plan_->chords.size(); ++i)
        if (boxRect(i).contains(event->position().toPoint())) {
            emit chordClicked(i);
            return;
        }
}

// ---------------------------------------------------------------------------------------------------

ProgressionBoard::ProgressionBoard(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("progressionBoard"));
    // The board always draws at one fixed size, the size of the renderer's view.
    setFixedSize(kViewWidth, kViewHeight);
}

// Builds a scene from the progression's neck (board type and tuning) and the main window's
// handedness and note naming, then renders the chord's voicing. The geometry and board picture are
// reloaded only when the picture or the handedness changed, and the tuning is set only when it
// differs. Without a chord or voicing, an empty voicing drawing is rendered over the bare board.
void ProgressionBoard::show(const Scene& main, const Neck& neck, const PlannedChord* chord)
{
    FretboardState& board = scene_.fretboard;
    const FretboardState& from = main.fretboard;
    const FretboardTypeInfo& info = fretboardType(neck.fretboardType());
    board.type = neck.fretboardType();
    board.firstSlot = info.firstSlot;
    board.lastSlot = info.lastSlot;
    board.fretCount = info.fretCount;
    board.leftHanded = from.leftHanded;
    board.fretNumbers = true;
    if (!(scene_.model.tuning() == neck.tuning()))
        scene_.model.setTuning(neck.tuning());
    if (loadedPicture_ != info.picture || loadedLeft_ != from.leftHanded) {
        board.geometry = loadGeometry(info.storedFile);
        renderer_.clearView();
        renderer_.loadBoardPicture(info.picture);
        loadedPicture_ = info.picture;
        loadedLeft_ = from.leftHanded;
    }
    scene_.display.dotStyle = DotStyle::Notes;
    scene_.display.naming = main.display.naming;
    Drawing drawing;
    drawing.kind = Drawing::Kind::Voicing;
    if (chord && chord->voicing()) {
        scene_.currentRoot = chord->symbol.root.sharpName();
        scene_.display.degreeLabels = makeDegreeLabelSet(chordFormula(chord->symbol.chordKey), scene_.currentRoot);
        drawing.item = *chord->voicing();
    }
    renderer_.draw(drawing);
    // copy() takes a deep copy of the view, so later renders for other chords leave picture_ as
    // drawn.
    picture_ = renderer_.view().copy();
    update();
}

void ProgressionBoard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The picture is stretched to the widget's rectangle.
    if (!picture_.isNull())
        p.drawImage(rect(), picture_);
}

// ---------------------------------------------------------------------------------------------------

ProgressionWindow::ProgressionWindow(const Scene& main, std::shared_ptr<const ChartStore> charts, Play play, Stop stop,
                                     QWidget* parent)
    : QWidget(parent, Qt::Window), main_(main), charts_(std::move(charts)), play_(std::move(play)),
      stop_(std::move(stop))
{
    setObjectName(QStringLiteral("progressionWindow"));
    setWindowTitle(QStringLiteral("Fretlore progressions"));
    setAutoFillBackground(true);
    setPalette(style::blackPalette(palette()));
    setFont(style::uiFont(11));
    setStyleSheet(style::besideWindowStyle() + QLatin1String(kOwnStyle));
    setFocusPolicy(Qt::StrongFocus);
    // A 25 ms poll is fine enough for the sounding box to follow chord changes closely.
    ticker_.setInterval(25);
    connect(&ticker_, &QTimer::timeout, this, &ProgressionWindow::tick);
    handOff_.setSingleShot(true);
    // The hand-off starts the next part of the sound, so it uses a precise timer to keep the beat.
    handOff_.setTimerType(Qt::PreciseTimer);
    connect(&handOff_, &QTimer::timeout, this, [this] {
        // The check covers a hand-off that fires after playback was stopped.
        if (playing_)
            playFrom(handOffBeat_);
    });
    buildControls();
    ProgressionDocument start;
    start.chords = "| Dm7 G7 | Cmaj7 | % |";
    // setDocument() ends in replan(), so the window opens with this example already planned.
    setDocument(start);
}

ProgressionWindow::~ProgressionWindow() = default;

void ProgressionWindow::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);

    auto* top = new QHBoxLayout;
    top->addWidget(caption(QStringLiteral("Chords"), this));
    chords_ = new QPlainTextEdit(this);
    chords_->setObjectName(QStringLiteral("chordsField"));
    chords_->setPlaceholderText(QStringLiteral("| Dm7 G7 | Cmaj7 | % |   (bars between |, % repeats a bar, N.C. rests; "
                                               "each line a row of the sheet)"));
    chords_->setTabChangesFocus(true);
    chords_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Three lines of the chords' font, and the frame.
    chords_->setFixedHeight(3 * QFontMetrics(style::uiFont(14)).lineSpacing() + 14);
    top->addWidget(chords_, 1);
    top->addWidget(caption(QStringLiteral("Metre"), this));
    metre_ = new QComboBox(this);
    metre_->setObjectName(QStringLiteral("metreBox"));
    for (const Metre metre : {Metre::ThreeFour, Metre::FourFour, Metre::SixEight})
        metre_->addItem(QString::fromStdString(metreText(metre)), static_cast<int>(metre));
    top->addWidget(metre_);
    layout->addLayout(top);

    auto* voicing = new QHBoxLayout;
    voicing->addWidget(caption(QStringLiteral("Family"), this));
    family_ = new QComboBox(this);
    family_->setObjectName(QStringLiteral("familyBox"));
    for (const VoicingFamily family : kVoicingFamilies)
        family_->addItem(QString::fromUtf8(familyTitle(family).data(), static_cast<qsizetype>(familyTitle(family).size())),
                         static_cast<int>(family));
    voicing->addWidget(family_);
    voicing->addWidget(caption(QStringLiteral("Strings"), this));
    strings_ = new QComboBox(this);
    strings_->setObjectName(QStringLiteral("stringsBox"));
    voicing->addWidget(strings_);
    inFrets_ = new QCheckBox(QStringLiteral("Frets"), this);
    inFrets_->setObjectName(QStringLiteral("fretRangeBox"));
    style::makeCheckBox(inFrets_);
    voicing->addWidget(inFrets_);
    lowFret_ = new QSpinBox(this);
    lowFret_->setObjectName(QStringLiteral("lowFretBox"));
    highFret_ = new QSpinBox(this);
    highFret_->setObjectName(QStringLiteral("highFretBox"));
    // Both fret spin boxes run 0 to 24; document() orders the pair, so low may be set above high.
    lowFret_->setRange(0, 24);
    highFret_->setRange(0, 24);
    lowFret_->setValue(5);
    highFret_->setValue(8);
    voicing->addWidget(lowFret_);
    voicing->addWidget(caption(QStringLiteral("to"), this));
    voicing->addWidget(highFret_);
    topStep_ = new QCheckBox(QStringLiteral("Top voice by step"), this);
    topStep_->setObjectName(QStringLiteral("topStepBox"));
    style::makeCheckBox(topStep_);
    voicing->addWidget(topStep_);
    voicing->addStretch(1);
    voicing->addWidget(caption(QStringLiteral("Capo"), this));
    capo_ = new QComboBox(this);
    capo_->setObjectName(QStringLiteral("capoBox"));
    // Data -1 means automatic: document() then leaves settings.capo unset.
    capo_->addItem(QStringLiteral("auto"), -1);
    for (int fret = 0; fret <= kHighestCapo; ++fret)
        capo_->addItem(fret == 0 ? QStringLiteral("none") : QString::number(fret), fret);
    voicing->addWidget(capo_);
    voicing->addWidget(caption(QStringLiteral("Transpose"), this));
    transpose_ = new QSpinBox(this);
    transpose_->setObjectName(QStringLiteral("transposeBox"));
    // An octave less a semitone each way: -11 to 11.
    transpose_->setRange(-11, 11);
    voicing->addWidget(transpose_);
    voicing->addWidget(caption(QStringLiteral("or to key"), this));
    key_ = new QComboBox(this);
    key_->setObjectName(QStringLiteral("keyBox"));
    // Index 0 means no target key; then come the twelve major keys and the twelve minor ones.
    // document() reads the chosen text back with readKeyName, and setDocument() finds a key by its
    // shortName text.
    key_->addItem(QStringLiteral("-"));
    for (const bool minor : {false, true})
        for (int tonic = 0; tonic < 12; ++tonic)
            key_->addItem(QString::fromStdString(keyOn(tonic, minor).shortName()));
    voicing->addWidget(key_);
    layout->addLayout(voicing);

    stripScroll_ = new QScrollArea(this);
    stripScroll_->setObjectName(QStringLiteral("stripScroll"));
    // The scroll area takes ownership of the strip through setWidget.
    strip_ = new ChordStrip;
    stripScroll_->setWidget(strip_);
    // 18 px more than the strip's height leaves room for the horizontal scroll bar.
    stripScroll_->setFixedHeight(kBoxHeight + 2 * kBoxGap + 18);
    stripScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    style::makeHorizontalBar(stripScroll_->horizontalScrollBar());
    layout->addWidget(stripScroll_);

    chordInfo_ = new QLabel(this);
    chordInfo_->setObjectName(QStringLiteral("chordInfo"));
    layout->addWidget(chordInfo_);
    board_ = new ProgressionBoard(this);
    layout->addWidget(board_, 0, Qt::AlignHCenter);

    auto* sound = new QHBoxLayout;
    playButton_ = makeButton(QStringLiteral("Play"), QStringLiteral("playButton"), this);
    loopButton_ = makeButton(QStringLiteral("Loop"), QStringLiteral("loopButton"), this);
    stopButton_ = makeButton(QStringLiteral("Stop"), QStringLiteral("stopButton"), this);
    sound->addWidget(playButton_);
    sound->addWidget(loopButton_);
    sound->addWidget(stopButton_);
    sound->addWidget(caption(QStringLiteral("Tempo"), this));
    tempo_ = new QSpinBox(this);
    tempo_->setObjectName(QStringLiteral("tempoBox"));
    tempo_->setRange(kSlowestTempo, kFastestTempo);
    tempo_->setSuffix(QStringLiteral(" BPM"));
    sound->addWidget(tempo_);
    pattern_ = new QComboBox(this);
    pattern_->setObjectName(QStringLiteral("patternBox"));
    // Index 0 is strum and 1 arpeggio; document() and setDocument() rely on that order.
    pattern_->addItem(QStringLiteral("strum"));
    pattern_->addItem(QStringLiteral("arpeggio"));
    sound->addWidget(pattern_);
    countIn_ = new QCheckBox(QStringLiteral("Count-in"), this);
    countIn_->setObjectName(QStringLiteral("countInBox"));
    style::makeCheckBox(countIn_);
    sound->addWidget(countIn_);
    sound->addStretch(1);
    auto* next = makeButton(QStringLiteral("Next voicing"), QStringLiteral("nextVoicingButton"), this);
    auto* unpinButton = makeButton(QStringLiteral("Unpin"), QStringLiteral("unpinButton"), this);
    auto* open = makeButton(QStringLiteral("Open…"), QStringLiteral("openButton"), this);
    auto* save = makeButton(QStringLiteral("Save…"), QStringLiteral("saveButton"), this);
    auto* sheet = makeButton(QStringLiteral("Save sheet…"), QStringLiteral("sheetButton"), this);
    for (QPushButton* button : {next, unpinButton, open, save, sheet})
        sound->addWidget(button);
    layout->addLayout(sound);

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("summaryLabel"));
    summary_->setWordWrap(true);
    layout->addWidget(summary_);

    // Any change to the chords or to the planning settings drops the pins, which belong to the old
    // plan, and plans again. restoring_ silences this while setDocument() fills the controls, so
    // that one replan runs at its end instead of one per control. Tempo has its own slot; the
    // pattern and count-in boxes trigger nothing and are read when Play starts.
    const auto changed = [this] {
        if (!restoring_) {
            pins_.clear();
            replan();
        }
    };
    connect(chords_, &QPlainTextEdit::textChanged, this, changed);
    connect(tempo_, &QSpinBox::valueChanged, this, &ProgressionWindow::tempoChanged);
    for (QComboBox* box : {metre_, family_, strings_, capo_, key_})
        connect(box, &QComboBox::currentIndexChanged, this, changed);
    for (QSpinBox* box : {lowFret_, highFret_, transpose_})
        connect(box, &QSpinBox::valueChanged, this, changed);
    for (QCheckBox* box : {inFrets_, topStep_})
        connect(box, &QCheckBox::toggled, this, changed);
    connect(strip_, &ChordStrip::chordClicked, this, &ProgressionWindow::selectChord);
    connect(playButton_, &QPushButton::clicked, this, [this] { play(false); });
    connect(loopButton_, &QPushButton::clicked, this, [this] { play(true); });
    connect(stopButton_, &QPushButton::clicked, this, &ProgressionWindow::stop);
    connect(next, &QPushButton::clicked, this, &ProgressionWindow::nextVoicing);
    connect(unpinButton, &QPushButton::clicked, this, &ProgressionWindow::unpin);
    connect(open, &QPushButton::clicked, this, &ProgressionWindow::openAsked);
    connect(save, &QPushButton::clicked, this, &ProgressionWindow::saveAsked);
    connect(sheet, &QPushButton::clicked, this, &ProgressionWindow::sheetAsked);
}

// Reads every control into a document: the strings index is mapped into a freshly built list of
// choices, and an index of 0 or one past the list's end leaves the strings unset. A chosen key
// replaces the transpose value, which is then not set.
ProgressionDocument ProgressionWindow::document() const
{
    ProgressionDocument document;
    document.title = title_.toStdString();
    document.chords = chords_->toPlainText().toStdString();
    document.metre = static_cast<Metre>(metre_->currentData().toInt());
    ProgressionSettings& s = document.settings;
    s.family = static_cast<VoicingFamily>(family_->currentData().toInt());
    const auto choices = stringChoices(mainNeck(main_));
    if (strings_->currentIndex() > 0 && strings_->currentIndex() < static_cast<int>(choices.size()))
        s.strings = choices[static_cast<std::size_t>(strings_->currentIndex())];
    if (inFrets_->isChecked())
        s.fretRange = std::pair(std::min(lowFret_->value(), highFret_->value()),
                                std::max(lowFret_->value(), highFret_->value()));
    s.topVoiceByStep = topStep_->isChecked();
    if (capo_->currentData().toInt() >= 0)
        s.capo = capo_->currentData().toInt();
    if (key_->currentIndex() > 0)
        s.key = readKeyName(key_->currentText().toStdString());
    else
        s.transpose = transpose_->value();
    s.pins = pins_;
    document.performance.tempo = tempo_->value();
    document.performance.pattern = pattern_->currentIndex() == 0 ? ChordPattern::Strum : ChordPattern::Arpeggio;
    document.performance.countIn = countIn_->isChecked();
    return document;
}

// restoring_ is held for the whole of the filling so that the controls' change signals do not
// replan or clear pins on the way. The string sets are rebuilt from the main window's current
// neck, and a saved set that is no longer among them falls back to "all". pins_ is assigned after
// the controls are set, and the single replan() at the end uses them.
void ProgressionWindow::setDocument(const ProgressionDocument& document)
{
    restoring_ = true;
    title_ = QString::fromStdString(document.title);
    // setPlainText resets the cursor and the undo history, so it runs only when the text really
    // differs.
    if (chords_->toPlainText() != QString::fromStdString(document.chords))
        chords_->setPlainText(QString::fromStdString(document.chords));
    metre_->setCurrentIndex(metre_->findData(static_cast<int>(document.metre)));
    const ProgressionSettings& s = document.settings;
    family_->setCurrentIndex(family_->findData(static_cast<int>(s.family)));
    strings_->clear();
    const auto choices = stringChoices(mainNeck(main_));
    int stringsIndex = 0;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        strings_->addItem(choices[i] ? QString::fromStdString(stringSetText(*choices[i])) : QStringLiteral("all"));
        if (choices[i] == s.strings)
            stringsIndex = static_cast<int>(i);
    }
    strings_->setCurrentIndex(stringsIndex);
    inFrets_->setChecked(s.fretRange.has_value());
    if (s.fretRange) {
        lowFret_->setValue(s.fretRange->first);
        highFret_->setValue(s.fretRange->second);
    }
    topStep_->setChecked(s.topVoiceByStep);
    capo_->setCurrentIndex(capo_->findData(s.capo.value_or(-1)));
    transpose_->setValue(s.transpose);
    // A key whose name is not listed falls back to index 0, no key.
    key_->setCurrentIndex(s.key ? std::max(0, key_->findText(QString::fromStdString(s.key->shortName()))) : 0);
    tempo_->setValue(document.performance.tempo);
    pattern_->setCurrentIndex(document.performance.pattern == ChordPattern::Strum ? 0 : 1);
    countIn_->setChecked(document.performance.countIn);
    pins_ = s.pins;
    restoring_ = false;
    replan();
}

QString ProgressionWindow::problem() const { return problem_; }

// Playback stops first, because the plan being played is about to be replaced. A ProgressionError
// is reported as it is. An invalid_argument while pins are held is blamed on the pins: they are
// cleared and planning runs once more, and since pins_ is then empty that second call cannot
// recurse again.
void ProgressionWindow::replan()
{
    if (playing_)
        stop();
    const ProgressionDocument wanted = document();
    problem_.clear();
    try {
        const Progression progression = readProgression(wanted.chords, wanted.metre);
        plan_ = planProgression(progression, wanted.settings, mainNeck(main_), *charts_);
    } catch (const ProgressionError& e) {
        problem_ = QString::fromStdString(e.what());
    } catch (const std::invalid_argument& e) {
        // A pin the new chords or neck cannot keep: the pins go, the rest plans again.
        if (!pins_.empty()) {
            pins_.clear();
            replan();
            return;
        }
        problem_ = QString::fromStdString(e.what());
    }
    // On failure the strip empties, the summary shows the reason, and the board shows the main
    // window's neck with no chord.
    if (!problem_.isEmpty()) {
        plan_.reset();
        strip_->setPlan(nullptr);
        summary_->setText(problem_);
        board_->show(main_, mainNeck(main_), nullptr);
        chordInfo_->clear();
        return;
    }
    const NoteNaming naming = main_.display.naming;
    strip_->setNaming(naming);
    strip_->setPlan(&*plan_);
    QString summary = QStringLiteral("Key %1").arg(QString::fromStdString(plan_->key.name(naming)));
    // With a capo the summary lists the chord shapes played behind it; otherwise it says no capo.
    if (plan_->neck.capo() > 0) {
        QStringList shapes;
        for (const ChordSymbol& shape : plan_->shapes.shapes)
            shapes << QString::fromStdString(shape.text(naming));
        summary += QStringLiteral("   capo %1: shapes %2").arg(plan_->neck.capo()).arg(shapes.join(' '));
    } else {
        summary += QStringLiteral("   no capo");
    }
    summary += QStringLiteral("   total movement %1 semitones").arg(plan_->totalMovement);
    for (const PlannedChord& chord : plan_->chords)
        if (!chord.problem.empty())
            summary += QStringLiteral("\n%1: %2").arg(QString::fromStdString(chord.symbol.text(naming)),
                                                    QString::fromStdString(chord.problem));
    summary_->setText(summary);
    // A fresh plan with nothing selected selects its first chord, so the board always shows a
    // chord while there is one.
    if (!strip_->selected() && !plan_->chords.empty())
        strip_->setSelected(0);
    showChord();
}

void ProgressionWindow::showChord()
{
    if (!plan_)
        return;
    // During playback the sounding chord takes the board; otherwise the selected one does.
    const std::optional<std::size_t> index = strip_->sounding() ? strip_->sounding() : strip_->selected();
    const PlannedChord* chord = index && *index < plan_->chords.size() ? &plan_->chords[*index] : nullptr;
    board_->show(main_, plan_->neck, chord);
    if (!chord) {
        chordInfo_->clear();
        return;
    }
    QString info = QStringLiteral("%1   %2").arg(QString::fromStdString(chord->symbol.text(main_.display.naming)),
                                               QString::fromStdString(chord->numeral));
    // For a voiced chord, the line adds the voicing, its movement from the chord before, its rank
    // among the candidates counted from 1, and whether it is pinned.
    if (const Voicing* voicing = chord->voicing())
        info += QStringLiteral("   %1   moved %2   %3 of %4 voicings%5")
                    .arg(QString::fromStdString(voicingText(*voicing, plan_->neck)))
                    .arg(chord->moved)
                    .arg(chord->chosen + 1)
                    .arg(chord->candidates.size())
                    .arg(pins_.count(static_cast<int>(*index)) ? QStringLiteral(", pinned") : QString());
    chordInfo_->setText(info);
}

// Out-of-range indexes are ignored, which lets the arrow keys call this without range checks of
// their own.
void ProgressionWindow::selectChord(std::size_t index)
{
    if (!plan_ || index >= plan_->chords.size())
        return;
    strip_->setSelected(index);
    // Scrolls so the box's centre is in view with a box width of margin on each side.
    stripScroll_->ensureVisible(strip_->boxRect(index).center().x(), strip_->boxRect(index).center().y(),
                                kBoxWidth, 0);
    showChord();
}

// Rests and unvoiced chords have no voicings to step through. The plan is made again without this
// chord's pin to get the family's full list of candidates, then the voicing after the current one
// is pinned, wrapping around: with three candidates and the current one last, the first is pinned.
// If the current voicing is not in the list, the first candidate is pinned.
void ProgressionWindow::nextVoicing()
{
    if (!plan_ || !strip_->selected())
        return;
    const std::size_t index = *strip_->selected();
    const PlannedChord& chord = plan_->chords[index];
    if (chord.symbol.rest || chord.voicing() == nullptr)
        return;
    // The choices are those of the family: planned again without this chord's pin.
    ProgressionDocument wanted = document();
    wanted.settings.pins.erase(static_cast<int>(index));
    const PlannedProgression free =
        planProgression(readProgression(wanted.chords, wanted.metre), wanted.settings, mainNeck(main_), *charts_);
    const auto& candidates = free.chords[index].candidates;
    if (candidates.empty())
        return;
    std::size_t at = 0;
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (candidates[i].voicing == *chord.voicing())
            at = (i + 1) % candidates.size();
    // The pin is kept in pins_ and replan() calls document(), which copies pins_ into the
    // settings, so the pin survives the replan.
    pins_[static_cast<int>(index)] = candidates[at].voicing;
    replan();
}

// Only the selected chord's pin goes; replan() then lets the planner choose it freely again.
void ProgressionWindow::unpin()
{
    if (!strip_->selected())
        return;
    pins_.erase(static_cast<int>(*strip_->selected()));
    replan();
}

// performed_ holds the performance settings as they stood at Play, and Play and Loop stay disabled
// until stop(). The immediate tick() marks the first chord without waiting 25 ms.
void ProgressionWindow::play(bool loop)
{
    if (!plan_ || !play_)
        return;
    playing_ = true;
    looping_ = loop;
    performed_ = document().performance;
    playButton_->setEnabled(false);
    loopButton_->setEnabled(false);
    playFrom(0);
    ticker_.start();
    tick();
}

// Plans the sound from the given beat and hands it to the player. Only a loop that starts at beat
// 0 repeats the whole phrase in the player, with loops 0; any other start plays once. clock_
// restarts here, so its elapsed time is measured from this beat.
void ProgressionWindow::playFrom(int beat)
{
    // Of what was chosen at Play, only the tempo changes while it plays.
    performed_.tempo = tempo_->value();
    Performance performance = perform(*plan_, performed_, beat);
    const bool repeats = looping_ && beat == 0;
    sound::PlayerSettings settings;
    settings.instrument = performed_.program;
    settings.loops = repeats ? 0 : 1;
    // The player may wait for what sounds to stop; until it returns, the box follows that.
    play_(performance.phrase, settings);
    performance_ = std::move(performance);
    performanceBeat_ = beat;
    performanceTempo_ = performed_.tempo;
    performanceRepeats_ = repeats;
    clock_.start();
    handOff_.stop();
    // A loop started mid-way, after a tempo change, plays the rest of its pass and then starts
    // again from beat 0. One tick is 10 ms, so a rest of 480 ticks hands off after 4800 ms.
    if (looping_ && !performanceRepeats_) {
        // The rest of a pass, then the loop from its start again.
        handOffBeat_ = 0;
        handOff_.start(static_cast<int>(performance_->length) * 10);
    }
}

// Reschedules the sound to switch tempo at the next beat. At 120 BPM a beat is 6000 / 120 = 50
// ticks; 1230 ms elapsed is 123 ticks, so the next beat is the third, 3 * 50 - 123 = 27 ticks
// ahead, and the hand-off waits 270 ms. The beat reached counts from performanceBeat_, so it
// indexes the whole progression.
void ProgressionWindow::tempoChanged()
{
    if (!playing_ || !performance_ || !plan_)
        return;
    // Where the sound is, in beats of the whole performance; the beat after it takes the new tempo.
    const double ticksPerBeat = 6000.0 / performanceTempo_;
    double ticks = static_cast<double>(clock_.elapsed()) / 10;
    // A repeating phrase wraps, so only the place within the current pass counts.
    if (performanceRepeats_ && performance_->length > 0)
        ticks = std::fmod(ticks, static_cast<double>(performance_->length));
    const int next = static_cast<int>(std::floor(ticks / ticksPerBeat)) + 1;
    handOffBeat_ = performanceBeat_ + next;
    // Past the end, a single play keeps its old tempo to the end, and a loop starts the new tempo
    // at beat 0.
    if (handOffBeat_ >= performanceBeats(*plan_, performed_)) {
        if (!looping_)
            return; // the last beat plays out as it began
        handOffBeat_ = 0;
    }
    const double wait = (next * ticksPerBeat - ticks) * 10;
    handOff_.start(std::max(0, static_cast<int>(std::lround(wait))));
}

// Calls the stop callback only when something is playing, but always resets the timers, the
// buttons and the sounding mark, and then shows the selected chord on the board again.
void ProgressionWindow::stop()
{
    if (stop_ && playing_)
        stop_();
    playing_ = false;
    ticker_.stop();
    handOff_.stop();
    playButton_->setEnabled(true);
    loopButton_->setEnabled(true);
    strip_->setSounding(std::nullopt);
    showChord();
}

// Maps the time since playFrom() to a tick and asks the performance which chord sounds then.
void ProgressionWindow::tick()
{
    if (!performance_ || !playing_)
        return;
    std::uint64_t ticks = static_cast<std::uint64_t>(clock_.elapsed() / 10);
    // A length of at least 1 keeps the modulo below from dividing by zero.
    const std::uint64_t length = std::max<std::uint32_t>(1, performance_->length);
    // A repeating phrase wraps around; a single pass that has ended either waits for the loop's
    // hand-off or stops playback.
    if (performanceRepeats_) {
        ticks %= length;
    } else if (ticks >= length) {
        // A pass of a loop ends in the hand-off to the next; anything else has ended.
        if (!looping_)
            stop();
        return;
    }
    const auto sounding = chordAt(*performance_, static_cast<std::uint32_t>(ticks));
    // The strip and the board change only when the sounding chord changes, not on every poll.
    if (sounding != strip_->sounding()) {
        strip_->setSounding(sounding);
        if (sounding)
            stripScroll_->ensureVisible(strip_->boxRect(*sounding).center().x(), strip_->boxRect(*sounding).center().y(),
                                        kBoxWidth, 0);
        showChord();
    }
}

// Reads the controls and writes them back, which rebuilds the string sets from the main window's
// current neck and plans again with its naming.
void ProgressionWindow::followMainWindow()
{
    const ProgressionDocument kept = document();
    setDocument(kept);
}

// Returns an empty string on success and the reason otherwise. Files larger than kLargestFile are
// not read; remember_ is called only after the document has loaded.
QString ProgressionWindow::openFile(const QString& path)
{
    const FileBytes read = readOwnFile(path, kLargestFile);
    if (read.state != FileState::Read)
        return read.reason.isEmpty() ? QStringLiteral("%1 cannot be read").arg(path) : read.reason;
    try {
        setDocument(readProgressionFile(read.bytes.toStdString()));
    } catch (const ProgressionFileError& e) {
        return QString::fromStdString(e.what());
    }
    if (remember_)
        remember_(path);
    return {};
}

// An untitled document takes the file's name without its last suffix, so "blues.progression" saves
// with the title "blues". title_ changes only when the write succeeded.
QString ProgressionWindow::saveFile(const QString& path)
{
    ProgressionDocument kept = document();
    if (kept.title.empty())
        kept.title = QFileInfo(path).completeBaseName().toStdString();
    const QString failure =
        writeFileAtomically(path, QByteArray::fromStdString(writeProgressionFile(kept)), MissingFolder::Refuse);
    if (!failure.isEmpty())
        return failure;
    title_ = QString::fromStdString(kept.title);
    if (remember_)
        remember_(path);
    return {};
}

// The file dialogs take the look of the window they are opened from, and this window's style sheet
// (light text on dark controls) would leave their white lists and fields with light text: they open
// from the main window instead, which sets no look on its dialogs.
QWidget* ProgressionWindow::fileDialogParent() { return parentWidget() ? parentWidget()->window() : nullptr; }

// When choose_ is set it replaces the file dialog, so the window can run without one; an empty
// path means the choice was cancelled.
void ProgressionWindow::openAsked()
{
    const QString path = choose_ ? choose_(false, {})
                                 : QFileDialog::getOpenFileName(fileDialogParent(), QStringLiteral("Open progression"), {},
                                                                QStringLiteral("Progressions (*.progression *.txt)"));
    if (path.isEmpty())
        return;
    const QString failure = openFile(path);
    if (!failure.isEmpty())
        summary_->setText(QStringLiteral("Cannot open %1: %2").arg(path, failure));
}

void ProgressionWindow::saveAsked()
{
    // The dialog suggests the title as the file name, or song.progression when the title is empty.
    const QString path = choose_ ? choose_(true, title_)
                                 : QFileDialog::getSaveFileName(fileDialogParent(), QStringLiteral("Save progression"),
                                                                title_.isEmpty() ? QStringLiteral("song.progression")
                                                                                 : title_ + ".progression",
                                                                QStringLiteral("Progressions (*.progression *.txt)"));
    if (path.isEmpty())
        return;
    const QString failure = saveFile(path);
    summary_->setText(failure.isEmpty() ? QStringLiteral("Saved %1").arg(path)
                                        : QStringLiteral("Cannot save %1: %2").arg(path, failure));
}

// Does nothing until a plan exists and the sheet callback is set.
void ProgressionWindow::sheetAsked()
{
    if (plan_ && saveSheet_)
        saveSheet_(*plan_, title_.toStdString());
}

// Right and Left step through the strip and stop at its ends, Space toggles playback, Escape stops
// it, and N steps to the next voicing; other keys go to QWidget.
void ProgressionWindow::keyPressEvent(QKeyEvent* event)
{
    const auto selected = strip_->selected();
    switch (event->key()) {
    case Qt::Key_Right:
        if (plan_ && selected && *selected + 1 < plan_->chords.size())
            selectChord(*selected + 1);
        return;
    case Qt::Key_Left:
        if (selected && *selected > 0)
            selectChord(*selected - 1);
        return;
    case Qt::Key_Space:
        playing_ ? stop() : play(false);
        return;
    case Qt::Key_Escape:
        stop();
        return;
    case Qt::Key_N:
        nextVoicing();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// Stops the sound and the timers before the window closes.
void ProgressionWindow::closeEvent(QCloseEvent* event)
{
    stop();
    QWidget::closeEvent(event);
}

} // namespace fretlore

/*
 * Runs the practice drills in their own window. The main window's fretboard is mirrored on a
 * `PracticeBoard`, and the statistics are kept in a `PracticeFile`. `start` builds a `Session`
 * from the controls and asks its first question. `showQuestion` sets up the board, the answer
 * buttons, the clock and the sound. Answers arrive from the buttons, typed keys, board clicks or
 * played notes (audio or MIDI) and all end in `answered`. `answered` saves, marks the neck and
 * starts `pause_`, whose timeout asks `nextQuestion`. A run ends in `finishRun` when the session
 * has no further question, on Stop, on a change of drill, or when the main window's board changes.
 */
#include "practice/qt/practice_window.h"

#include "chords/playback.h"
#include "fretboard/scene.h"
#include "fretboard/types.h"
#include "listening/strings.h"
#include "music/chord_names.h"
#include "music/pitch.h"
#include "support/qt_text.h"
#include "widgets/page_style.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace fretlore {

using namespace practice;

namespace {

// Ticks of 10 ms between the two notes of an interval played one after the other.
constexpr int kIntervalGapTicks = 80;
// Typing a letter waits this long for a "#" or "b" after it.
constexpr int kTypingMillis = 700;

QPushButton* makeButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

// Milliseconds to seconds with one decimal: 12345 becomes "12.3 s".
QString seconds(std::int64_t millis) { return QString::number(static_cast<double>(millis) / 1000.0, 'f', 1) + " s"; }

} // namespace

PracticeWindow::PracticeWindow(const Scene& main, PracticeFile file, const PracticeChoices& choices,
                               KeepChoices keep, Sound sound, QWidget* parent)
    : QWidget(parent, Qt::Window), main_(main), file_(std::move(file)), keep_(std::move(keep)),
      sound_(std::move(sound))
{
    setObjectName(QStringLiteral("practiceWindow"));
    setWindowTitle(QStringLiteral("Fretlore practice"));
    setAutoFillBackground(true);
    setPalette(style::blackPalette(palette()));
    setFont(style::uiFont(11));
    setStyleSheet(style::besideWindowStyle());
    setFocusPolicy(Qt::StrongFocus);

    // The statistics are read before any control exists; `foundDamaged` is reported at the end of
    // the constructor.
    statistics_ = file_.read();
    // Reset asks through this callable, which a caller may replace; when it is empty, reset
    // proceeds without asking.
    confirm_ = [this](const QString& question) {
        return QMessageBox::question(this, QStringLiteral("Reset statistics"), question) == QMessageBox::Yes;
    };
    buildControls();
    // The board follows the main window before the controls are fitted to it, so the string boxes
    // and the fret maximums match its type.
    board_->follow(main_);
    applyBoardToControls();

    // The ticker only refreshes the countdown and checks the time limit; the time itself comes
    // from `clock_`.
    ticker_.setInterval(100);
    connect(&ticker_, &QTimer::timeout, this, &PracticeWindow::tick);
    pause_.setSingleShot(true);
    // Each answer starts `pause_`, and its single timeout moves on to the next question.
    connect(&pause_, &QTimer::timeout, this, &PracticeWindow::nextQuestion);
    typing_.setSingleShot(true);
    typing_.setInterval(kTypingMillis);
    // A lone typed letter is submitted when this timer runs out, unless an accidental completes it
    // first.
    connect(&typing_, &QTimer::timeout, this, &PracticeWindow::typedNote);

    // Choices are restored after the timers are connected. `selectDrill` at its end sets the board
    // and the texts for the chosen drill.
    restoreChoices(choices);
    if (file_.foundDamaged())
        verdict_->setText(QStringLiteral("The statistics file was damaged; it is kept as %1 and the statistics "
                                         "start empty.")
                              .arg(file_.badPath()));
}

PracticeWindow::~PracticeWindow() = default;

void PracticeWindow::restoreChoices(const PracticeChoices& choices)
{
    lowFret_->setValue(choices.lowFret);
    highFret_->setValue(choices.highFret);
    for (std::size_t i = 0; i < strings_.size(); ++i)
        strings_[i]->setChecked(choices.strings[i]);
    spelling_->setCurrentIndex(choices.spelling);
    questions_->setCurrentIndex(choices.questions);
    timer_->setChecked(choices.timer);
    level_->setCurrentIndex(choices.chordLevel);
    together_->setCurrentIndex(choices.intervalTogether);
    // Changing `answerBy_` calls `listen`, which only releases inputs while the window is hidden.
    answerBy_->setCurrentIndex(static_cast<int>(choices.answerBy));
    selectDrill(choices.drill);
}

void PracticeWindow::keepChoices()
{
    // Without a callable to keep them, the choices are not stored.
    if (!keep_)
        return;
    PracticeChoices choices;
    choices.drill = drill_;
    choices.lowFret = lowFret_->value();
    choices.highFret = highFret_->value();
    for (std::size_t i = 0; i < strings_.size(); ++i)
        choices.strings[i] = strings_[i]->isChecked();
    choices.spelling = spelling_->currentIndex();
    choices.questions = questions_->currentIndex();
    choices.timer = timer_->isChecked();
    choices.chordLevel = level_->currentIndex();
    choices.intervalTogether = together_->currentIndex();
    choices.answerBy = answerBy();
    const QString failure = keep_(choices);
    // A failure to keep the choices is shown in the summary line, and the run goes on.
    if (!failure.isEmpty())
        summary_->setText(failure);
}

void PracticeWindow::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);

    // Drills and the run.
    auto* top = new QHBoxLayout;
    drillGroup_ = new QButtonGroup(this);
    // These object names follow the order of `kDrills`, which is indexed by the enum's value
    // below.
    const std::array<const char*, kDrills.size()> names = {"drillFindNote", "drillNameNote", "drillNameChord",
                                                           "drillInterval", "drillPlayPosition"};
    for (const Drill drill : kDrills) {
        const auto i = static_cast<std::size_t>(drill);
        auto* button = makeButton(toQString(drillTitle(drill)), QString::fromLatin1(names[i]), this);
        button->setCheckable(true);
        // A button's id is its drill's enum value, so `idClicked` converts straight back to a
        // `Drill`.
        drillGroup_->addButton(button, static_cast<int>(i));
        drillButtons_[i] = button;
        top->addWidget(button);
    }
    connect(drillGroup_, &QButtonGroup::idClicked, this, [this](int id) { selectDrill(static_cast<Drill>(id)); });
    top->addStretch();
    start_ = makeButton(QStringLiteral("Start"), QStringLiteral("startButton"), this);
    stop_ = makeButton(QStringLiteral("Stop"), QStringLiteral("stopButton"), this);
    heatMap_ = makeButton(QStringLiteral("Map of the neck"), QStringLiteral("heatMapButton"), this);
    heatMap_->setCheckable(true);
    reset_ = makeButton(QStringLiteral("Reset statistics"), QStringLiteral("resetStatisticsButton"), this);
    for (QPushButton* b : {start_, stop_, heatMap_, reset_})
        top->addWidget(b);
    connect(start_, &QPushButton::clicked, this, &PracticeWindow::start);
    connect(stop_, &QPushButton::clicked, this, &PracticeWindow::stop);
    // The toggle's flag is not used: `refreshHeatMap` reads the button's checked state itself.
    connect(heatMap_, &QPushButton::toggled, this, &PracticeWindow::refreshHeatMap);
    connect(reset_, &QPushButton::clicked, this, &PracticeWindow::resetStatistics);
    layout->addLayout(top);

    // Settings of a drill.
    auto* settings = new QHBoxLayout;
    settings->setSpacing(6);
    settings->addWidget(new QLabel(QStringLiteral("Frets"), this));
    lowFret_ = new QSpinBox(this);
    lowFret_->setObjectName(QStringLiteral("lowFret"));
    highFret_ = new QSpinBox(this);
    highFret_->setObjectName(QStringLiteral("highFret"));
    for (QSpinBox* spin : {lowFret_, highFret_}) {
        spin->setRange(0, kHighestDrillFret);
        // Tab reaches the settings; a click leaves the focus with the window, where notes are typed.
        spin->setFocusPolicy(Qt::TabFocus);
    }
    lowFret_->setAccessibleName(QStringLiteral("Lowest fret"));
    highFret_->setAccessibleName(QStringLiteral("Highest fret"));
    highFret_->setValue(12);
    settings->addWidget(lowFret_);
    settings->addWidget(new QLabel(QStringLiteral("to"), this));
    settings->addWidget(highFret_);
    settings->addSpacing(8);
    settings->addWidget(new QLabel(QStringLiteral("Strings"), this));
    for (std::size_t i = 0; i < strings_.size(); ++i) {
        strings_[i] = new QCheckBox(QString::number(i + 1), this);
        strings_[i]->setObjectName(QStringLiteral("string%1").arg(i + 1));
        strings_[i]->setChecked(true);
        strings_[i]->setFocusPolicy(Qt::TabFocus);
        strings_[i]->setAccessibleName(QStringLiteral("String %1").arg(i + 1));
        settings->addWidget(strings_[i]);
    }
    settings->addSpacing(8);
    spelling_ = new QComboBox(this);
    spelling_->setObjectName(QStringLiteral("spelling"));
    // The items follow the order of `NoteSpelling` (Sharps, Flats, Both), since
    // `settingsFromControls` casts the index. Index 2 selects Both.
    spelling_->addItems({QStringLiteral("Sharps"), QStringLiteral("Flats"), QStringLiteral("Both")});
    spelling_->setCurrentIndex(2);
    questions_ = new QComboBox(this);
    questions_->setObjectName(QStringLiteral("questionCount"));
    for (const int count : kQuestionCounts)
        questions_->addItem(count == kEndless ? QStringLiteral("Endless") : QStringLiteral("%1 questions").arg(count),
                            count);
    questions_->setCurrentIndex(0);
    timer_ = new QCheckBox(QStringLiteral("Timer"), this);
    timer_->setObjectName(QStringLiteral("timer"));
    timer_->setFocusPolicy(Qt::TabFocus);
    level_ = new QComboBox(this);
    level_->setObjectName(QStringLiteral("chordLevel"));
    // The items follow the order of `ChordLevel`, which is cast from the index.
    level_->addItems({QStringLiteral("Triads"), QStringLiteral("Sevenths"), QStringLiteral("All chords")});
    together_ = new QComboBox(this);
    together_->setObjectName(QStringLiteral("intervalPlay"));
    together_->addItems({QStringLiteral("One after the other"), QStringLiteral("Together")});
    answerBy_ = new QComboBox(this);
    answerBy_->setObjectName(QStringLiteral("answerBy"));
    answerBy_->addItems(
        {QStringLiteral("Answer by mouse"), QStringLiteral("Answer by instrument"), QStringLiteral("Answer by MIDI")});
    // Mouse turns listening off; instrument and MIDI turn it on for the chosen source.
    connect(answerBy_, &QComboBox::currentIndexChanged, this, [this] { listen(answerBy() != PracticeChoices::AnswerBy::Mouse); });
    for (QComboBox* box : {spelling_, questions_, level_, together_, answerBy_}) {
        box->setFocusPolicy(Qt::TabFocus);
        settings->addWidget(box);
    }
    settings->addWidget(timer_);
    settings->addStretch();
    layout->addLayout(settings);

    board_ = new PracticeBoard(this);
    connect(board_, &PracticeBoard::clicked, this, &PracticeWindow::boardClicked);
    layout->addWidget(board_, 0, Qt::AlignHCenter);

    // The question, the verdict, the score.
    auto* status = new QHBoxLayout;
    questionText_ = new QLabel(this);
    questionText_->setObjectName(QStringLiteral("questionText"));
    style::makeCaption(questionText_);
    status->addWidget(questionText_, 1);
    clockText_ = new QLabel(this);
    clockText_->setObjectName(QStringLiteral("clockText"));
    status->addWidget(clockText_);
    score_ = new QLabel(this);
    score_->setObjectName(QStringLiteral("scoreText"));
    status->addWidget(score_);
    layout->addLayout(status);

    answerGrid_ = new QGridLayout;
    answerGrid_->setSpacing(4);
    // The answer buttons start in one row; `showQuestion` places them again for each question.
    for (std::size_t i = 0; i < answers_.size(); ++i) {
        answers_[i] = makeButton(QString(), QStringLiteral("answer%1").arg(i), this);
        answers_[i]->setMinimumWidth(58);
        answerGrid_->addWidget(answers_[i], 0, static_cast<int>(i));
        connect(answers_[i], &QPushButton::clicked, this, [this, i] { chooseAnswer(static_cast<int>(i)); });
    }
    layout->addLayout(answerGrid_);

    auto* bottom = new QHBoxLayout;
    verdict_ = new QLabel(this);
    verdict_->setObjectName(QStringLiteral("verdictText"));
    verdict_->setWordWrap(true);
    bottom->addWidget(verdict_, 1);
    replay_ = makeButton(QStringLiteral("Play again"), QStringLiteral("replayButton"), this);
    connect(replay_, &QPushButton::clicked, this, &PracticeWindow::playQuestion);
    bottom->addWidget(replay_);
    layout->addLayout(bottom);

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("summaryText"));
    summary_->setWordWrap(true);
    style::makeHint(summary_);
    layout->addWidget(summary_);
    layout->addStretch();
}

void PracticeWindow::applyBoardToControls()
{
    const FretboardTypeInfo& info = fretboardType(board_->scene().fretboard.type);
    // String boxes past the board's string count are hidden; `settingsFromControls` reads only the
    // visible ones.
    for (std::size_t i = 0; i < strings_.size(); ++i)
        strings_[i]->setVisible(static_cast<int>(i) < info.stringCount());
    // Lowering the maximum also lowers a spin box value that was higher.
    lowFret_->setMaximum(info.fretCount);
    highFret_->setMaximum(info.fretCount);
}

void PracticeWindow::followMainWindow()
{
    // Nothing changes unless the board, tuning, hand or fret numbering changed.
    if (!board_->follow(main_))
        return;
    applyBoardToControls();
    if (session_) {
        // A running session asks about the old neck, so it is ended and the reason is shown.
        stop();
        verdict_->setText(QStringLiteral("The fretboard changed in the main window: the run ended."));
    }
    refreshHeatMap();
}

void PracticeWindow::showEvent(QShowEvent* event)
{
    // Listening is started after the show event returns, on the next turn of the event loop.
    QTimer::singleShot(0, this, [this] { listen(answerBy() != PracticeChoices::AnswerBy::Mouse); });
    QWidget::showEvent(event);
    // The first time over the middle of the main window; afterwards where the user left it.
    if (!placed_ && parentWidget()) {
        placed_ = true;
        move(parentWidget()->geometry().center() - rect().center());
    }
    followMainWindow();
}

DrillSettings PracticeWindow::settingsFromControls() const
{
    DrillSettings settings;
    // The spin boxes may be set in either order: 12 to 5 gives frets 5 to 12.
    settings.lowFret = std::min(lowFret_->value(), highFret_->value());
    settings.highFret = std::max(lowFret_->value(), highFret_->value());
    const FretboardTypeInfo& info = fretboardType(board_->scene().fretboard.type);
    settings.strings.fill(false);
    // Box n counts strings from the board's first slot and fills zero-based slot index `firstSlot`
    // + n − 2. With `firstSlot` 2, box 1 fills index 1 (slot 2). Slots the board lacks stay false.
    for (int n = 1; n <= info.stringCount(); ++n)
        settings.strings[static_cast<std::size_t>(info.firstSlot + n - 2)] =
            strings_[static_cast<std::size_t>(n - 1)]->isChecked();
    settings.spelling = static_cast<NoteSpelling>(spelling_->currentIndex());
    settings.questions = questions_->currentData().toInt();
    settings.timer = timer_->isChecked();
    settings.chordLevel = static_cast<ChordLevel>(level_->currentIndex());
    settings.intervalTogether = together_->currentIndex() == 1;
    return settings;
}

void PracticeWindow::selectDrill(Drill drill)
{
    // Choosing another drill ends a running session; choosing the drill already running keeps it.
    if (session_ && drill != drill_)
        stop();
    drill_ = drill;
    drillButtons_[static_cast<std::size_t>(drill)]->setChecked(true);
    level_->setVisible(drill == Drill::NameChord);
    together_->setVisible(drill == Drill::Interval);
    // Between runs the question line invites Start, and the board and buttons are cleared.
    if (!session_) {
        questionText_->setText(QStringLiteral("%1: press Start").arg(toQString(drillTitle(drill))));
        for (QPushButton* b : answers_)
            b->setVisible(false);
        board_->setMarks({});
        board_->setFrame(std::nullopt);
    }
    refreshHeatMap();
}

void PracticeWindow::start()
{
    // The board follows the main window first, so the session asks about the neck shown now.
    followMainWindow();
    const DrillSettings settings = settingsFromControls();
    // A set `seed_` gives the same questions on each run; otherwise a random seed is drawn.
    const std::uint32_t seed = seed_ ? *seed_ : QRandomGenerator::global()->generate();
    try {
        session_ = std::make_unique<Session>(drill_, settings, board_->neck(), seed, statistics_);
        // The first question shows at once whether the settings leave anything to ask.
        question_ = session_->next();
    } catch (const NoQuestions& e) {
        session_.reset();
        question_.reset();
        verdict_->setText(QString::fromUtf8(e.what()));
        return;
    }
    summary_->clear();
    verdict_->clear();
    // Choices are kept only after a run has started successfully.
    keepChoices();
    // Both Sharps and Both draw the board in sharps.
    board_->setSpelling(settings.spelling == NoteSpelling::Flats ? Spelling::Flat : Spelling::Sharp);
    updateScore();
    showQuestion();
    // Focus goes to the window, so typed note names reach `keyPressEvent`.
    setFocus();
}

void PracticeWindow::stop()
{
    if (!session_)
        return;
    // `pause_` is stopped first, so a pending pause does not start `nextQuestion` after the run
    // ends.
    pause_.stop();
    ticker_.stop();
    typing_.stop();
    finishRun();
}

void PracticeWindow::nextQuestion()
{
    if (!session_)
        return;
    // The session gives no question once the count of an ended run is reached, and the run then
    // finishes.
    question_ = session_->next();
    if (!question_) {
        finishRun();
        return;
    }
    showQuestion();
}

QString PracticeWindow::placeText(const Position& position) const
{
    const FretboardTypeInfo& info = fretboardType(board_->scene().fretboard.type);
    // The string number counts from the board's first slot: slot 3 on a board whose first slot is
    // 2 is "string 2".
    return QStringLiteral("string %1, fret %2").arg(position.slot - info.firstSlot + 1).arg(position.fret);
}

QString PracticeWindow::spelled(const Note& note) const { return toQString(writeNote(note, main_.display.naming)); }

QString PracticeWindow::shownChoice(const Question& q, std::size_t i) const
{
    const std::string& choice = q.choices[i];
    switch (q.drill) {
    case Drill::NameNote:
        // Note and chord choices are rewritten in the main window's note naming; any other choice
        // is shown as stored.
        return toQString(writeNoteName(choice, main_.display.naming));
    case Drill::NameChord:
        return toQString(chordNameIn(choice, main_.display.naming));
    default:
        return QString::fromStdString(choice);
    }
}

void PracticeWindow::showQuestion()
{
    const Question& q = *question_;
    verdict_->clear();
    typed_.clear();
    // The settings come from the session, not from the controls, which may have been changed
    // during the run.
    const DrillSettings& settings = session_->settings();
    for (QPushButton* b : answers_) {
        b->setVisible(false);
        b->setEnabled(true);
    }
    const auto setChoices = [this, &q](bool combined) {
        // Twelve notes fit one row; twelve interval names take two.
        const int perRow = q.drill == Drill::Interval ? 6 : 12;
        for (std::size_t i = 0; i < answers_.size(); ++i)
            answerGrid_->addWidget(answers_[i], static_cast<int>(i) / perRow, static_cast<int>(i) % perRow);
        // The label of button i is built from its own index: note index i + 1, named in both
        // spellings.
        for (std::size_t i = 0; i < q.choices.size() && i < answers_.size(); ++i) {
            const Note sharp(static_cast<int>(i) + 1, Spelling::Sharp);
            const Note flat = sharp.respelled(Spelling::Flat);
            // A black key under both its names, as the scale finder heads its columns.
            const QString both = sharp == flat ? spelled(sharp) : spelled(sharp) + u' ' + spelled(flat);
            answers_[i]->setText(combined ? both : shownChoice(q, i));
            answers_[i]->setVisible(true);
        }
    };
    board_->setFrame(std::nullopt);
    // `question_` is already set, so the heat map is hidden for the whole question.
    refreshHeatMap();
    // An endless run shows "7." and a counted run shows "7/20.".
    const QString number = settings.questions == kEndless ? QStringLiteral("%1.").arg(q.number)
                                                          : QStringLiteral("%1/%2.").arg(q.number).arg(settings.questions);
    switch (q.drill) {
    case Drill::NameNote:
        board_->setMarks({{q.positions.front(), PracticeBoard::MarkKind::Asked}});
        questionText_->setText(QStringLiteral("%1 Name the note on %2").arg(number, placeText(q.positions.front())));
        setChoices(settings.spelling == NoteSpelling::Both);
        break;
    case Drill::FindNote:
        // Places found are named in the spelling of the note asked for.
        board_->setSpelling(q.note.spelling());
        board_->setMarks({});
        questionText_->setText(QStringLiteral("%1 Find every %2 (%3 places)")
                                   .arg(number, spelled(q.note))
                                   .arg(q.positions.size()));
        break;
    case Drill::NameChord: {
        std::vector<PracticeBoard::Mark> marks;
        for (const Position& p : q.positions)
            marks.push_back({p, PracticeBoard::MarkKind::Asked});
        board_->setMarks(marks);
        questionText_->setText(QStringLiteral("%1 Name the chord").arg(number));
        setChoices(false);
        break;
    }
    case Drill::Interval:
        board_->setMarks({});
        questionText_->setText(QStringLiteral("%1 Which interval do you hear?").arg(number));
        setChoices(false);
        break;
    case Drill::PlayPosition: {
        // The frame starts at the first place and grows to the lowest and highest slot and fret
        // among all places of the position.
        PracticeBoard::Frame frame{q.positions.front().slot, q.positions.front().slot, q.positions.front().fret,
                                   q.positions.front().fret};
        for (const Position& p : q.positions) {
            frame.lowSlot = std::min(frame.lowSlot, p.slot);
            frame.highSlot = std::max(frame.highSlot, p.slot);
            frame.lowFret = std::min(frame.lowFret, p.fret);
            frame.highFret = std::max(frame.highFret, p.fret);
        }
        board_->setSpelling(Spelling::Sharp);
        board_->setMarks({});
        board_->setFrame(frame);
        questionText_->setText(QStringLiteral("%1 Play %2: lowest string first, up in pitch (%3 notes)")
                                   .arg(number, QString::fromStdString(q.title))
                                   .arg(q.positions.size()));
        break;
    }
    }
    // The clock restarts with each question, so `elapsed` measures only the current answer.
    clock_.start();
    clockText_->setText(settings.timer ? seconds(timeLimit()) : QString());
    ticker_.start();
    playQuestion();
}

int PracticeWindow::timeLimit() const
{
    // Finding every place, or playing a position, uses the longer limit.
    const bool finding = question_ && (question_->drill == Drill::FindNote || question_->drill == Drill::PlayPosition);
    return finding ? findLimitMillis_ : answerLimitMillis_;
}

// Before any question the clock is invalid, and 0 is returned.
std::int64_t PracticeWindow::elapsed() const { return clock_.isValid() ? clock_.elapsed() : 0; }

void PracticeWindow::playPositions(const std::vector<Position>& positions, int intervalTicks)
{
    // Without a sound callable nothing is played, and no drill depends on it.
    if (!sound_)
        return;
    std::vector<int> notes;
    for (const Position& p : positions)
        if (const auto note = positionNote(board_->scene().model, p.slot, p.fret))
            notes.push_back(*note);
    if (!notes.empty())
        sound_(notes, intervalTicks);
}

void PracticeWindow::playQuestion()
{
    if (!question_)
        return;
    const Question& q = *question_;
    switch (q.drill) {
    case Drill::NameNote:
        playPositions(q.positions, 0);
        break;
    case Drill::FindNote:
    case Drill::PlayPosition:
        break; // each place found sounds
    case Drill::NameChord:
        // Chord notes are played 7 ticks apart, a short strum; a note alone or an interval played
        // together gets 0.
        playPositions(q.positions, 7);
        break;
    case Drill::Interval:
        // One after the other, the two notes are 80 ticks of 10 ms, 800 ms, apart.
        playPositions(q.positions, session_->settings().intervalTogether ? 0 : kIntervalGapTicks);
        break;
    }
}

// What a wrong answer's verdict says: the answer given first, so that it cannot be read as the right one.
QString PracticeWindow::answeredInstead(const QString& given, const QString& expected)
{
    return QStringLiteral("you answered %1; it is %2").arg(given, expected);
}

void PracticeWindow::answered(bool right, const QString& expected)
{
    // The question is copied because `question_` is reset in the next line. With `question_`
    // empty, later clicks, keys and ticks are ignored and the heat map may show again.
    const Question q = *question_;
    question_.reset();
    ticker_.stop();
    typing_.stop();
    for (QPushButton* b : answers_)
        b->setEnabled(false);
    verdict_->setText(right ? QStringLiteral("Right!") : QStringLiteral("Wrong \u2014 %1").arg(expected));
    // What was asked is named on the neck.
    std::vector<PracticeBoard::Mark> marks;
    if (q.drill == Drill::FindNote || q.drill == Drill::PlayPosition)
        marks = board_->marks();
    for (const Position& p : q.positions)
        marks.push_back({p, PracticeBoard::MarkKind::Named});
    if (q.drill == Drill::NameNote || q.drill == Drill::Interval)
        board_->setSpelling(q.note.spelling());
    board_->setMarks(marks);
    // Each answer is saved at once, before the pause to the next question.
    save();
    updateScore();
    refreshHeatMap();
    pause_.start(pauseMillis_);
}

void PracticeWindow::finishRun()
{
    if (!session_)
        return;
    // The score is copied before the session it belongs to is destroyed.
    const Score score = session_->score();
    session_.reset();
    question_.reset();
    ticker_.stop();
    for (QPushButton* b : answers_)
        b->setVisible(false);
    questionText_->setText(QStringLiteral("%1: run over").arg(toQString(drillTitle(drill_))));
    if (score.asked() == 0) {
        summary_->setText(QStringLiteral("No question was answered."));
        return;
    }
    // Integer percent: 7 right of 9 gives 700 / 9 = 77. The average is the total time divided by
    // the questions asked.
    const int percent = score.right() * 100 / score.asked();
    summary_->setText(QStringLiteral("Summary: %1 right and %2 wrong of %3 (%4%), %5 in all, %6 an answer on average.")
                          .arg(score.right())
                          .arg(score.wrong())
                          .arg(score.asked())
                          .arg(percent)
                          .arg(seconds(score.millis()), seconds(score.millis() / score.asked())));
}

void PracticeWindow::chooseAnswer(int index)
{
    if (!question_ || !session_)
        return;
    const Question& q = *question_;
    if (index < 0 || index >= static_cast<int>(q.choices.size()))
        return;
    // For a note question, the expected answer is the note in the main window's naming; otherwise
    // it is the right choice as its button would show it.
    const QString expected = q.drill == Drill::NameNote ? spelled(q.note)
                                                        : shownChoice(q, static_cast<std::size_t>(q.rightChoice));
    const QString given = answers_[static_cast<std::size_t>(index)]->text();
    // The session judges the answer by the index in `q.choices`, whatever the button's label says.
    const bool right = session_->answerChoice(index, elapsed());
    answered(right, answeredInstead(given, expected));
}

void PracticeWindow::keyPressEvent(QKeyEvent* event)
{
    // Keys are read as note names only during a note question; every other key goes to the base
    // class.
    if (!question_ || question_->drill != Drill::NameNote) {
        QWidget::keyPressEvent(event);
        return;
    }
    const QString text = event->text();
    // Return or Enter submits what has been typed so far without waiting for the timer.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        typedNote();
        return;
    }
    if (text.size() != 1) {
        QWidget::keyPressEvent(event);
        return;
    }
    const QChar c = text.front();
    const bool letter = QStringLiteral("abcdefgABCDEFG").contains(c);
    const bool accidental = c == QLatin1Char('#') || c == QLatin1Char('b');
    // A letter followed by "#" or "b" completes a note: "C" then "b" gives "Cb", and "b" then "b"
    // gives "bb", which reads as B flat.
    if (typed_.size() == 1 && accidental && typed_ != QLatin1String("#")) {
        // "C" then "#": the note is complete.
        typed_ += c;
        typedNote();
    } else if (typed_ == QLatin1String("#") && letter) {
        typed_ += c;
        typedNote();
    } else if (letter || c == QLatin1Char('#')) {
        typed_ = c;
        typing_.start();
    }
    event->accept();
}

void PracticeWindow::typedNote()
{
    typing_.stop();
    const QString typed = typed_;
    typed_.clear();
    if (!question_ || question_->drill != Drill::NameNote || typed.isEmpty())
        return;
    const auto note = readPlayerNote(typed.toStdString(), main_.display.naming);
    // Text that reads as no note is dropped, and the question stays open.
    if (!note)
        return;
    const QString expected = spelled(question_->note);
    answered(session_->answerNote(*note, elapsed()), answeredInstead(spelled(*note), expected));
}

void PracticeWindow::boardClicked(Position position)
{
    // Board clicks count only while a finding question is open.
    if (!question_ || !session_ || (question_->drill != Drill::FindNote && question_->drill != Drill::PlayPosition))
        return;
    const FindResult result = session_->click(position, elapsed());
    std::vector<PracticeBoard::Mark> marks;
    // The marks are rebuilt from the session's lists on each click, so earlier marks are not kept
    // separately.
    for (const Position& p : session_->found())
        marks.push_back({p, PracticeBoard::MarkKind::Named});
    const auto& found = session_->found();
    for (const Position& p : session_->mistakes())
        // A note of the position clicked out of turn and found later shows as found.
        if (std::find(found.begin(), found.end(), p) == found.end())
            marks.push_back({p, PracticeBoard::MarkKind::Wrong});
    switch (result) {
    case FindResult::Found:
        playPositions({position}, 0);
        break;
    case FindResult::Wrong:
        if (question_->drill == Drill::PlayPosition)
            verdict_->setText(QStringLiteral("Not the next note: that is %1").arg(placeText(position)));
        else
            verdict_->setText(QStringLiteral("Not there: that is %1").arg(toQString(
                board_->scene().model.noteAt(position.slot, position.fret, question_->note.spelling()))));
        break;
    case FindResult::AlreadyFound:
    // A place already found, or one outside the drill's strings and frets, changes nothing and is
    // not saved.
    case FindResult::OutOfPlay:
        return;
    }
    board_->setMarks(marks);
    // Each click counts, so it is kept at once.
    save();
    // Once the session has no current question, every place has been found. The answer is right
    // only if no wrong place was clicked.
    if (!session_->current()) {
        const bool right = session_->mistakes().empty();
        const std::size_t mistakes = session_->mistakes().size();
        answered(right, mistakes == 1 ? QStringLiteral("1 mistaken place")
                                      : QStringLiteral("%1 mistaken places").arg(mistakes));
    }
}

void PracticeWindow::tick()
{
    // Without the timer the countdown stays empty and no question times out.
    if (!question_ || !session_ || !session_->settings().timer)
        return;
    const std::int64_t limit = timeLimit();
    const std::int64_t spent = elapsed();
    // The countdown never shows below 0 s, even on a tick that comes late.
    clockText_->setText(seconds(std::max<std::int64_t>(0, limit - spent)));
    if (spent < limit)
        return;
    QString expected;
    switch (question_->drill) {
    case Drill::NameNote:
        expected = spelled(question_->note);
        break;
    case Drill::FindNote:
    case Drill::PlayPosition:
        expected = QStringLiteral("the places are shown");
        break;
    case Drill::NameChord:
    case Drill::Interval:
        expected = QString::fromStdString(question_->choices[static_cast<std::size_t>(question_->rightChoice)]);
        break;
    }
    // The session records the time spent before the verdict is shown as wrong.
    session_->timeUp(spent);
    answered(false, QStringLiteral("time is up; %1").arg(expected));
}

void PracticeWindow::updateScore()
{
    if (!session_) {
        score_->clear();
        return;
    }
    const Score& score = session_->score();
    score_->setText(QStringLiteral("Score %1/%2").arg(score.right()).arg(score.asked()));
}

void PracticeWindow::save()
{
    QString error;
    // A failed save is reported in the summary line, and the run goes on.
    if (!file_.save(statistics_, &error))
        summary_->setText(QStringLiteral("The statistics could not be saved: %1").arg(error));
}

void PracticeWindow::refreshHeatMap()
{
    // The map shows between questions: during one, a red place could sit on a right answer.
    if (!heatMap_->isChecked() || question_) {
        board_->setHeatMap(std::nullopt);
        return;
    }
    // The map shows the statistics of the selected drill on the board's fretboard type only.
    board_->setHeatMap(statistics_.positions(drill_, board_->scene().fretboard.type));
}

void PracticeWindow::resetStatistics()
{
    // With an empty `confirm_` the reset happens without asking.
    if (confirm_ && !confirm_(QStringLiteral("Forget every answer of every drill on every fretboard?")))
        return;
    statistics_.clear();
    QString error;
    // `replace` writes the empty statistics over the file, without merging.
    if (!file_.replace(statistics_, &error))
        summary_->setText(QStringLiteral("The statistics could not be saved: %1").arg(error));
    refreshHeatMap();
    verdict_->setText(QStringLiteral("The statistics are reset."));
}

void PracticeWindow::setAnswerBy(PracticeChoices::AnswerBy by) { answerBy_->setCurrentIndex(static_cast<int>(by)); }

PracticeChoices::AnswerBy PracticeWindow::answerBy() const
{
    // An empty box gives index −1, which is clamped to 0, answering by mouse.
    return static_cast<PracticeChoices::AnswerBy>(std::clamp(answerBy_->currentIndex(), 0, 2));
}

void PracticeWindow::midiNote(const listening::MidiNote& note)
{
    // Only note-on messages answer, and only while MIDI is the chosen way.
    if (note.on && answerBy() == PracticeChoices::AnswerBy::Midi)
        playedNote(note.number);
}

void PracticeWindow::listen(bool on)
{
    const bool midi = answerBy() == PracticeChoices::AnswerBy::Midi;
    // Audio listening stops when listening is off, when the window is hidden, or when MIDI is
    // chosen.
    if (!on || !isVisible() || midi) {
        if (listening_)
            input_->stop();
        listening_ = false;
    }
    if (midi_ && (!on || !midi)) {
        // An input made here is deleted later; one obtained from `midiSource_` is only
        // disconnected from this window.
        if (ownsMidi_)
            midi_->deleteLater();
        else
            disconnect(midi_, nullptr, this, nullptr);
        midi_ = nullptr;
    }
    if (!on || !isVisible())
        return;
    if (midi) {
        if (midi_)
            return;
        QString why;
        // `midiSource_` lends an existing input, which is not owned; without it an input is made
        // here and opened.
        ownsMidi_ = !midiSource_;
        if (midiSource_) {
            midi_ = midiSource_(&why);
        } else {
            midi_ = new listening::MidiInput(this);
            // An input that fails to open is deleted at once, and the reason is shown below.
            if (!midi_->open({}, &why)) {
                delete midi_;
                midi_ = nullptr;
            }
        }
        if (!midi_) {
            verdict_->setText(QStringLiteral("No MIDI input is available: %1. Answer by mouse meanwhile.").arg(why));
            return;
        }
        connect(midi_, &listening::MidiInput::noteArrived, this, &PracticeWindow::midiNote);
        return;
    }
    if (listening_)
        return;
    // The audio input and its listener are made once and reused each time listening starts again.
    if (!input_) {
        input_ = makeInput_ ? makeInput_() : std::make_unique<listening::DeviceInput>();
        listener_ = new listening::PitchListener(input_.get(), this);
        connect(listener_, &listening::PitchListener::framed, this, [this](const listening::PitchFrame& frame) {
            // A frame answers only once `steady_` reports a held note, so short or wavering
            // pitches do not count.
            if (const auto held = steady_.push(frame))
                playedNote(held->number);
        });
    }
    QString why;
    // The listener and `steady_` start afresh, so frames heard before this start do not count.
    listener_->restart();
    steady_.reset();
    listening_ = input_->start(&why);
    if (!listening_)
        verdict_->setText(QStringLiteral("No audio input is available: %1. Answer by mouse meanwhile.").arg(why));
}

void PracticeWindow::playedNote(int number)
{
    if (!question_ || !session_)
        return;
    const Neck neck = board_->neck();
    const Question& q = *question_;
    // A note question is answered by pitch class, but only within the range of the marked string.
    if (q.drill == Drill::NameNote && !q.positions.empty()) {
        // The pitch class answers; the marked string's range decides which octaves count.
        const Position& marker = q.positions.front();
        // The range runs from the string's first playable fret to the neck's last fret; a pitch
        // outside it is refused with a message.
        const int open = listening::soundedNumber(neck, marker.slot, neck.firstPlayableFret());
        const int last = listening::soundedNumber(neck, marker.slot, neck.lastFret());
        if (number < open || number > last) {
            verdict_->setText(QStringLiteral("That note is not on string %1").arg(marker.slot));
            return;
        }
        for (std::size_t i = 0; i < q.choices.size(); ++i) {
            const auto choice = Note::parse(q.choices[i]);
            // The pitch's index is number mod 12 plus 1, so 64 gives 64 % 12 + 1 = 5. The choice
            // with that note index is chosen.
            if (choice && choice->index() == number % 12 + 1) {
                chooseAnswer(static_cast<int>(i));
                return;
            }
        }
        return;
    }
    if (q.drill != Drill::FindNote && q.drill != Drill::PlayPosition)
        return;
    const auto& found = session_->found();
    const auto sounds = [&](const Position& p) { return listening::soundedNumber(neck, p.slot, p.fret) == number; };
    // A position's notes are answered in order: the next one, when the pitch is its pitch.
    if (q.drill == Drill::PlayPosition && found.size() < q.positions.size() && sounds(q.positions[found.size()])) {
        boardClicked(q.positions[found.size()]);
        return;
    }
    // A place of the question not yet found that sounds the pitch (for a position: out of turn).
    for (const Position& p : q.positions)
        if (sounds(p) && std::find(found.begin(), found.end(), p) == found.end()) {
            boardClicked(p);
            return;
        }
    // Else the place in the drill's strings and frets that sounds it nearest the question's places,
    // counted as a wrong click.
    const DrillSettings settings = settingsFromControls();
    // Distances are measured from the next expected place, from the last place once all are found,
    // or from slot 1 fret 0 when the question has no places.
    const Position near = q.positions.empty() ? Position{1, 0} : q.positions[std::min(found.size(), q.positions.size() - 1)];
    std::optional<Position> wrong;
    int wrongDistance = 0;
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        if (!neck.hasString(slot) || !settings.strings[static_cast<std::size_t>(slot - 1)])
            continue;
        // Frets are limited by both the drill's range and the neck's playable frets.
        for (int fret = std::max(settings.lowFret, neck.firstPlayableFret());
             fret <= std::min(settings.highFret, neck.lastFret()); ++fret) {
            const Position p{slot, fret};
            const int distance = std::abs(slot - near.slot) + std::abs(fret - near.fret);
            // Distance is counted in slots plus frets: slot 4 fret 7 from slot 3 fret 5 is 1 + 2 =
            // 3. On a tie, the place met first (lower slot, then lower fret) stays.
            if (sounds(p) && (!wrong || distance < wrongDistance)) {
                wrong = p;
                wrongDistance = distance;
            }
        }
    }
    if (wrong)
        boardClicked(*wrong);
    else
        verdict_->setText(QStringLiteral("That note is outside the frets of the drill"));
}

void PracticeWindow::closeEvent(QCloseEvent* event)
{
    // Audio and MIDI inputs are released before the run ends.
    listen(false);
    // Every answer is saved as it is given: closing only ends the run.
    stop();
    QWidget::closeEvent(event);
}

} // namespace fretlore

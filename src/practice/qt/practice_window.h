#pragma once
// The practice window: the drills on the neck of the main window (its fretboard type, tuning and
// hand), with sound, a score, a summary at the end of a run and the map of the neck. Every answer is
// written to the statistics file at once, so closing the window in the middle of a run keeps it.

#include "listening/qt/audio_input.h"
#include "listening/qt/midi_input.h"
#include "listening/steady_note.h"
#include "practice/qt/practice_board.h"
#include "practice/qt/practice_file.h"
#include "practice/session.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QSpinBox;

namespace fretlore {

struct Scene;

// The window's choices that come back at the next start; whoever makes the window keeps them.
struct PracticeChoices {
    practice::Drill drill = practice::Drill::NameNote;
    int lowFret = 0;
    int highFret = 12;
    std::array<bool, 7> strings = {true, true, true, true, true, true, true};
    // The indices of the spelling, question count, chord level and interval boxes.
    int spelling = 2;
    int questions = 0;
    bool timer = false;
    int chordLevel = 0;
    int intervalTogether = 0;
    // How "Name the note" and "Find the note" are answered.
    enum class AnswerBy { Mouse, Instrument, Midi };
    AnswerBy answerBy = AnswerBy::Mouse;
};

class PracticeWindow : public QWidget {
    Q_OBJECT
public:
    // Plays note numbers (E3 is 40) with the given ticks of 10 ms between the notes.
    using Sound = std::function<void(const std::vector<int>& notes, int intervalTicks)>;
    // Asks a yes-or-no question; true for yes.
    using Confirmation = std::function<bool(const QString& question)>;

    // Keeps the choices as a run starts; returns why they could not be kept, empty when they were.
    using KeepChoices = std::function<QString(const PracticeChoices& choices)>;

    // The drill and its settings start as chosen last time.
    PracticeWindow(const Scene& main, PracticeFile file, const PracticeChoices& choices, KeepChoices keep,
                   Sound sound, QWidget* parent = nullptr);
    ~PracticeWindow() override;

    // The main window's board, tuning or hand changed: a run on the old neck ends.
    void followMainWindow();

    // A note as the main window's naming writes it, in questions, answers and verdicts.
    QString spelled(const Note& note) const;

    // The seed of the next run; a new one each run when none is set.
    void setSeed(std::optional<std::uint32_t> seed) { seed_ = seed; }
    void setConfirmation(Confirmation confirm) { confirm_ = std::move(confirm); }
    // Makes the input that answers by instrument listen to; made when that answer is first chosen.
    using InputMaker = std::function<std::unique_ptr<listening::AudioInput>()>;
    void setInputMaker(InputMaker maker) { makeInput_ = std::move(maker); }
    // The program's one MIDI input port, opened on first use; null, with why, when it cannot be had.
    // Without one the window opens a port of its own.
    using MidiSource = std::function<listening::MidiInput*(QString* why)>;
    void setMidiSource(MidiSource source) { midiSource_ = std::move(source); }
    void setAnswerBy(PracticeChoices::AnswerBy by);
    PracticeChoices::AnswerBy answerBy() const;
    // A note played on the instrument (a MIDI note number, held steady): the answer to "Name the
    // note" when its pitch class is asked and it lies on the marked string, or a place found in "Find
    // the note" where it sounds.
    void playedNote(int number);
    // A note from the MIDI input; struck notes answer while answering by MIDI.
    void midiNote(const listening::MidiNote& note);

    void selectDrill(practice::Drill drill);
    practice::Drill drill() const { return drill_; }
    practice::DrillSettings settingsFromControls() const;
    void start();
    void stop();
    void resetStatistics();

    const practice::Statistics& statistics() const { return statistics_; }
    const practice::Session* session() const { return session_.get(); }
    // The question on screen; none between questions and outside a run.
    const std::optional<practice::Question>& question() const { return question_; }

    PracticeBoard* board() const { return board_; }
    QPushButton* answerButton(int index) const { return answers_.at(static_cast<std::size_t>(index)); }
    QLabel* verdictLabel() const { return verdict_; }
    QLabel* scoreLabel() const { return score_; }
    QLabel* summaryLabel() const { return summary_; }
    // Time between an answer and the next question, in milliseconds.
    void setPause(int millis) { pauseMillis_ = millis; }
    // With the timer on: the time for an answer, and for finding every place of a note.
    void setTimeLimits(int answerMillis, int findMillis)
    {
        answerLimitMillis_ = answerMillis;
        findLimitMillis_ = findMillis;
    }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void applyBoardToControls();
    void nextQuestion();
    void showQuestion();
    static QString answeredInstead(const QString& given, const QString& expected);
    void answered(bool right, const QString& expected);
    void finishRun();
    void chooseAnswer(int index);
    void typedNote();
    void boardClicked(practice::Position position);
    void tick();
    void save();
    void refreshHeatMap();
    void playQuestion();
    void playPositions(const std::vector<practice::Position>& positions, int intervalTicks);
    std::int64_t elapsed() const;
    int timeLimit() const;
    QString placeText(const practice::Position& position) const;
    // A choice of the question as the main window's naming writes it.
    QString shownChoice(const practice::Question& q, std::size_t i) const;
    void updateScore();
    void restoreChoices(const PracticeChoices& choices);
    void keepChoices();

    const Scene& main_;
    PracticeFile file_;
    KeepChoices keep_;
    InputMaker makeInput_;
    std::unique_ptr<listening::AudioInput> input_;
    listening::PitchListener* listener_ = nullptr;
    listening::SteadyNote steady_;
    bool listening_ = false;
    MidiSource midiSource_;
    // The port listened to while answers come by MIDI; owned only when no source was given.
    QPointer<listening::MidiInput> midi_;
    bool ownsMidi_ = false;
    void listen(bool on);
    practice::Statistics statistics_;
    Sound sound_;
    Confirmation confirm_;
    std::optional<std::uint32_t> seed_;

    practice::Drill drill_ = practice::Drill::NameNote;
    std::unique_ptr<practice::Session> session_;
    std::optional<practice::Question> question_;
    QElapsedTimer clock_;
    QTimer ticker_;
    QTimer pause_;
    QTimer typing_;
    QString typed_;
    int pauseMillis_ = 1200;
    int answerLimitMillis_ = practice::kTimeLimitMillis;
    int findLimitMillis_ = practice::kFindTimeLimitMillis;

    PracticeBoard* board_ = nullptr;
    std::array<QPushButton*, practice::kDrills.size()> drillButtons_{};
    QButtonGroup* drillGroup_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* replay_ = nullptr;
    QPushButton* heatMap_ = nullptr;
    QPushButton* reset_ = nullptr;
    QSpinBox* lowFret_ = nullptr;
    QSpinBox* highFret_ = nullptr;
    std::array<QCheckBox*, 7> strings_{};
    QComboBox* spelling_ = nullptr;
    QComboBox* questions_ = nullptr;
    QCheckBox* timer_ = nullptr;
    QComboBox* level_ = nullptr;
    QComboBox* together_ = nullptr;
    QComboBox* answerBy_ = nullptr;
    QLabel* questionText_ = nullptr;
    QLabel* verdict_ = nullptr;
    QLabel* score_ = nullptr;
    QLabel* clockText_ = nullptr;
    QLabel* summary_ = nullptr;
    std::array<QPushButton*, 12> answers_{};
    QGridLayout* answerGrid_ = nullptr;
    bool placed_ = false;
};

} // namespace fretlore

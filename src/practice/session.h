#pragma once
// One run of a drill: its questions, the answers given and the score, with every answer recorded in
// the statistics at once (so that a run stopped half-way keeps what was answered). The clock is the
// caller's: it passes the time each answer took.

#include "practice/questions.h"
#include "practice/statistics.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace fretlore::practice {

struct Answer {
    int question = 0;
    bool right = false;
    std::int64_t millis = 0;
};

struct Score {
    std::vector<Answer> answers;

    int right() const;
    int wrong() const;
    int asked() const { return static_cast<int>(answers.size()); }
    std::int64_t millis() const;
    // "score K/N".
    std::string text() const;
};

// What a click on the neck did in "find-note" and "play-position".
enum class FindResult { Found, AlreadyFound, Wrong, OutOfPlay };

class Session {
public:
    // statistics: where answers are recorded, and what the weighting reads; it must outlive the session.
    Session(Drill drill, const DrillSettings& settings, const Neck& neck, std::uint32_t seed, Statistics& statistics);

    Drill drill() const { return generator_.drill(); }
    const DrillSettings& settings() const { return settings_; }
    const QuestionGenerator& generator() const { return generator_; }

    // The next question; nullopt once the number of questions is reached. Throws NoQuestions when
    // the settings leave nothing to ask.
    std::optional<Question> next();
    // The question being asked; none before the first and after an answer.
    const std::optional<Question>& current() const { return current_; }
    bool finished() const;

    // name-note: true when the note sounds at the marker, in any spelling.
    bool answerNote(const Note& note, std::int64_t millis);
    // name-chord, interval (and name-note by button): true for the right choice.
    bool answerChoice(int choice, std::int64_t millis);
    // find-note on the command line: a fret on the asked string.
    bool answerFret(int fret, std::int64_t millis);
    // find-note and play-position on the neck: each place counts for itself (play-position takes its
    // places in order, so a place of the position clicked out of turn is wrong); the question is
    // answered (right when no click went wrong) once every place is found.
    FindResult click(const Position& position, std::int64_t millis);
    const std::vector<Position>& found() const { return found_; }
    const std::vector<Position>& mistakes() const { return mistakes_; }
    // The time ran out: the question counts as wrong.
    void timeUp(std::int64_t millis);

    const Score& score() const { return score_; }

private:
    bool finish(bool right, std::int64_t millis);
    void recordPositions(const std::vector<Position>& positions, bool right, std::int64_t millis);

    DrillSettings settings_;
    QuestionGenerator generator_;
    Statistics& statistics_;
    std::optional<Question> current_;
    std::vector<Position> found_;
    std::vector<Position> mistakes_;
    Score score_;
};

} // namespace fretlore::practice

/*
 * Runs one drill: next() asks the generator for a question, and the answer methods check that a
 * fitting question is open, write to the shared Statistics, and close it through finish().
 * finish() adds the answer to the Score and clears current_. found_ and mistakes_ track clicks on
 * the open question and are emptied by next(). Statistics is held by reference, so it must outlive
 * the session.
 */
#include "practice/session.h"

#include <algorithm>
#include <stdexcept>

namespace fretlore::practice {

int Score::right() const
{
    return static_cast<int>(std::count_if(answers.begin(), answers.end(), [](const Answer& a) { return a.right; }));
}

int Score::wrong() const { return asked() - right(); }

std::int64_t Score::millis() const
{
    std::int64_t total = 0;
    for (const Answer& a : answers)
        total += a.millis;
    return total;
}

std::string Score::text() const { return "score " + std::to_string(right()) + "/" + std::to_string(asked()); }

Session::Session(Drill drill, const DrillSettings& settings, const Neck& neck, std::uint32_t seed,
                 Statistics& statistics)
    : settings_(settings), generator_(drill, settings, neck, seed), statistics_(statistics)
{
}

bool Session::finished() const
{
    // Stays false while the last question is still open, even once the count is reached.
    return settings_.questions != kEndless && score_.asked() >= settings_.questions && !current_;
}

std::optional<Question> Session::next()
{
    // Past the limit, the open question is dropped and nothing more is asked; kEndless never
    // stops.
    if (settings_.questions != kEndless && score_.asked() >= settings_.questions) {
        current_.reset();
        return std::nullopt;
    }
    current_ = generator_.next(statistics_);
    found_.clear();
    mistakes_.clear();
    return current_;
}

void Session::recordPositions(const std::vector<Position>& positions, bool right, std::int64_t millis)
{
    for (const Position& p : positions)
        statistics_.record(drill(), generator_.fretboardType(), Item::position(p.slot, p.fret), right, millis);
}

// Callers check first that a question is open. Find-note records its note here; name-chord and
// interval record their type or interval; name-note records only its place, with the time. Chord
// and interval places are also recorded, with 0 ms, so a four-string chord answer writes five
// records.
bool Session::finish(bool right, std::int64_t millis)
{
    const Question& question = *current_;
    // name-note counts its one place; find-note and play-position have counted every click already.
    if (question.drill != Drill::NameNote && question.drill != Drill::PlayPosition)
        statistics_.record(drill(), generator_.fretboardType(), question.item(), right, millis);
    if (question.drill == Drill::NameNote || question.drill == Drill::NameChord || question.drill == Drill::Interval)
        recordPositions(question.positions, right, question.drill == Drill::NameNote ? millis : 0);
    score_.answers.push_back({question.number, right, millis});
    current_.reset();
    return right;
}

bool Session::answerNote(const Note& note, std::int64_t millis)
{
    if (!current_ || current_->drill != Drill::NameNote)
        throw std::logic_error("no note asked");
    // Only the pitch class counts, so either spelling of the same note is right.
    return finish(note.samePitchClass(current_->note), millis);
}

bool Session::answerChoice(int choice, std::int64_t millis)
{
    if (!current_ || current_->choices.empty())
        throw std::logic_error("no choice asked");
    if (choice < 0 || choice >= static_cast<int>(current_->choices.size()))
        throw std::out_of_range("choice " + std::to_string(choice + 1) + " of " +
                                std::to_string(current_->choices.size()));
    return finish(choice == current_->rightChoice, millis);
}

bool Session::answerFret(int fret, std::int64_t millis)
{
    if (!current_ || current_->drill != Drill::FindNote)
        throw std::logic_error("no note to find");
    // One fret on the asked string decides the whole question; its place is recorded only when it
    // is in play.
    const Position position{current_->slot, fret};
    const bool right = std::find(current_->positions.begin(), current_->positions.end(), position) !=
                       current_->positions.end();
    if (generator_.inPlay(position))
        statistics_.record(drill(), generator_.fretboardType(), Item::position(position.slot, position.fret), right,
                           millis);
    return finish(right, millis);
}

FindResult Session::click(const Position& position, std::int64_t millis)
{
    if (!current_ || (current_->drill != Drill::FindNote && current_->drill != Drill::PlayPosition))
        throw std::logic_error("no note to find");
    if (!generator_.inPlay(position))
        return FindResult::OutOfPlay;
    const auto& targets = current_->positions;
    if (std::find(found_.begin(), found_.end(), position) != found_.end())
        return FindResult::AlreadyFound;
    // Play-position must be clicked in order, with the next target at index found_.size();
    // find-note accepts any order.
    const bool right = current_->drill == Drill::PlayPosition
                           ? position == targets[found_.size()]
                           : std::find(targets.begin(), targets.end(), position) != targets.end();
    // Each in-play click is recorded with 0 ms; a click on a place already found returns before
    // this.
    statistics_.record(drill(), generator_.fretboardType(), Item::position(position.slot, position.fret), right, 0);
    if (!right) {
        // A wrong click does not end the question, but any mistake makes the final verdict wrong.
        if (std::find(mistakes_.begin(), mistakes_.end(), position) == mistakes_.end())
            mistakes_.push_back(position);
        return FindResult::Wrong;
    }
    found_.push_back(position);
    // The time is recorded only when the last target is found.
    if (found_.size() == targets.size())
        finish(mistakes_.empty(), millis);
    return FindResult::Found;
}

void Session::timeUp(std::int64_t millis)
{
    // Without an open question, running out of time does nothing.
    if (!current_)
        return;
    if (current_->drill == Drill::FindNote || current_->drill == Drill::PlayPosition) {
        // The places not found count as missed.
        for (const Position& p : current_->positions)
            if (std::find(found_.begin(), found_.end(), p) == found_.end())
                statistics_.record(drill(), generator_.fretboardType(), Item::position(p.slot, p.fret), false, 0);
    }
    finish(false, millis);
}

} // namespace fretlore::practice

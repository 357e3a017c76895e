/*
 * Draws the questions of one drill from the places the settings leave in play, weighting each
 * candidate by the player's statistics. The constructor lists those places once, sorted by slot
 * then fret. next() checks that list, hands off to the drill's own method, and stamps the drill
 * and a running number on the result. Every random choice goes through draw(), so one seed fixes
 * the whole sequence. previous_ carries the last candidate between calls so drawWeighted can hold
 * it back. The play-position drill is made lazily on the first question and seeded from this
 * generator's own stream.
 */
#include "practice/questions.h"

#include "chords/positions.h"
#include "chords/voicings.h"
#include "fretboard/types.h"
#include "music/chords.h"
#include "music/pitch.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <set>

namespace fretlore::practice {

namespace {

// Index 1..12 in order, so choice i names pitch class i+1; nameNote relies on this when it sets
// rightChoice to index-1.
std::vector<std::string> noteChoices(Spelling spelling)
{
    std::vector<std::string> names;
    for (int index = 1; index <= 12; ++index)
        names.emplace_back(Note(index, spelling).name());
    return names;
}

} // namespace

Item Question::item() const
{
    switch (drill) {
    case Drill::NameNote:
        return Item::position(positions.front().slot, positions.front().fret);
    case Drill::FindNote:
        return Item::note(note.index());
    case Drill::NameChord:
        return Item::chordType(chordKey);
    case Drill::Interval:
        return Item::interval(semitones);
    case Drill::PlayPosition:
        // Each place counts for itself; the first stands for the question.
        return Item::position(positions.front().slot, positions.front().fret);
    }
    // Every listed drill returns above; this is reached only for a value outside the enum.
    return {};
}

QuestionGenerator::QuestionGenerator(Drill drill, const DrillSettings& settings, const Neck& neck,
                                     std::uint32_t seed)
    : drill_(drill), settings_(settings), neck_(neck), model_(neck.model()), random_(seed)
{
    // Runs before any place is listed, so bad settings throw before the generator holds any state.
    settings.check();
    // Slot in the outer loop and fret ascending inside leave positions_ sorted exactly as
    // Position's <=> orders them, which the binary search in inPlay needs. strings is indexed by
    // slot-1.
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        if (!settings.strings[static_cast<std::size_t>(slot - 1)])
            continue;
        // The range is inclusive at both ends; frets the neck reports as unplayable are skipped
        // rather than rejected.
        for (int fret = settings.lowFret; fret <= settings.highFret; ++fret)
            if (neck.playable(slot, fret))
                positions_.push_back({slot, fret});
    }
}

bool QuestionGenerator::inPlay(const Position& position) const
{
    return std::binary_search(positions_.begin(), positions_.end(), position);
}

int QuestionGenerator::noteIndexAt(const Position& position) const
{
    return neck_.soundAt(position.slot, position.fret).noteIndex;
}

int QuestionGenerator::pitchAt(const Position& position) const { return neck_.soundAt(position.slot, position.fret).pitch(); }

int QuestionGenerator::draw(int n)
{
    if (n < 1)
        throw std::out_of_range("draw from an empty range");
    // mt19937 gives 2^32 values; limit is the largest multiple of n not above that. For n = 3,
    // 2^32 mod 3 is 1, so limit is 2^32-1 and only the single top value is redrawn, leaving every
    // residue equally likely.
    const std::uint64_t range = std::uint64_t{1} << 32;
    const std::uint64_t limit = range - range % static_cast<std::uint64_t>(n);
    while (true) {
        const std::uint64_t r = random_();
        if (r < limit)
            return static_cast<int>(r % static_cast<std::uint64_t>(n));
    }
}

int QuestionGenerator::drawWeighted(std::vector<int> weights, int previous)
{
    const auto positive = std::count_if(weights.begin(), weights.end(), [](int w) { return w > 0; });
    // The last candidate is dropped only when another positive weight remains: {4,16,0} with
    // previous 1 becomes {4,0,0}, but {0,8} with previous 1 stays as it is.
    if (previous >= 0 && previous < static_cast<int>(weights.size()) && positive > 1)
        weights[static_cast<std::size_t>(previous)] = 0;
    const int total = std::accumulate(weights.begin(), weights.end(), 0);
    // nameChord and interval take -1 to mean nothing is left to ask.
    if (total == 0)
        return -1;
    // With weights {4,16,4}, the total is 24; r = 10 passes index 0 (10 >= 4, r becomes 6) and
    // stops at index 1 (6 < 16).
    int r = draw(total);
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (r < weights[i])
            return static_cast<int>(i);
        r -= weights[i];
    }
    return -1;
}

int QuestionGenerator::weight(const Statistics& statistics, const Item& item) const
{
    const Counter counter = statistics.counter(drill_, neck_.fretboardType(), item);
    if (counter.answers() == 0)
        return 4;
    // The product is taken before the division: 1 wrong of 3 gives 4 + 12/3 = 8, and 1 of 2 gives
    // 10.
    return 4 + static_cast<int>(12 * counter.wrong / counter.answers());
}

Spelling QuestionGenerator::drawSpelling()
{
    switch (settings_.spelling) {
    case NoteSpelling::Sharps:
        return Spelling::Sharp;
    case NoteSpelling::Flats:
        return Spelling::Flat;
    case NoteSpelling::Both:
        // Only this case spends a draw, so the spelling setting shifts every later draw of a
        // seeded run.
        return draw(2) == 0 ? Spelling::Sharp : Spelling::Flat;
    }
    return Spelling::Sharp;
}

Question QuestionGenerator::next(const Statistics& statistics)
{
    // Checked before the generic case, so an empty list caused by a capo above the range gets its
    // own message.
    if (positions_.empty() && neck_.firstPlayableFret() > settings_.highFret)
        throw NoQuestions("the capo at fret " + std::to_string(neck_.capo()) +
                          " lies above the frets in play: choose frets from " + std::to_string(neck_.capo()) + " up");
    if (positions_.empty())
        throw NoQuestions("no string and fret in play: choose at least one string of the fretboard and frets it has");
    Question question;
    switch (drill_) {
    case Drill::NameNote:
        question = nameNote(statistics);
        break;
    case Drill::FindNote:
        question = findNote(statistics);
        break;
    case Drill::NameChord:
        question = nameChord(statistics);
        break;
    case Drill::Interval:
        question = interval(statistics);
        break;
    case Drill::PlayPosition:
        question = playPosition();
        break;
    }
    question.drill = drill_;
    // Counts every question this generator has made, so numbers start at 1 and never repeat within
    // a run.
    question.number = ++asked_;
    return question;
}

Question QuestionGenerator::nameNote(const Statistics& statistics)
{
    std::vector<int> weights;
    for (const Position& p : positions_)
        weights.push_back(weight(statistics, Item::position(p.slot, p.fret)));
    // previous_ here is an index into positions_.
    const int chosen = drawWeighted(weights, previous_);
    previous_ = chosen;
    Question question;
    const Position position = positions_[static_cast<std::size_t>(chosen)];
    question.positions = {position};
    const Spelling spelling = drawSpelling();
    question.note = Note(noteIndexAt(position), spelling);
    question.choices = noteChoices(spelling);
    question.rightChoice = question.note.index() - 1;
    return question;
}

// present marks the pitch classes sounding somewhere in play; the rest weigh 0 and are never
// drawn. Since positions_ is not empty, at least one class weighs 4 or more.
Question QuestionGenerator::findNote(const Statistics& statistics)
{
    std::array<bool, 12> present{};
    for (const Position& p : positions_)
        present[static_cast<std::size_t>(noteIndexAt(p) - 1)] = true;
    std::vector<int> weights;
    for (int index = 1; index <= 12; ++index)
        weights.push_back(present[static_cast<std::size_t>(index - 1)] ? weight(statistics, Item::note(index)) : 0);
    const int chosen = drawWeighted(weights, previous_);
    previous_ = chosen;
    Question question;
    question.note = Note(chosen + 1, drawSpelling());
    std::vector<int> slots;
    for (const Position& p : positions_) {
        if (noteIndexAt(p) != question.note.index())
            continue;
        question.positions.push_back(p);
        // slots keeps each string once, in the order first met, so a string with several places of
        // the note is not favoured in the draw below.
        if (std::find(slots.begin(), slots.end(), p.slot) == slots.end())
            slots.push_back(p.slot);
    }
    question.slot = slots[static_cast<std::size_t>(draw(static_cast<int>(slots.size())))];
    return question;
}

Question QuestionGenerator::playPosition()
{
    // Positions are drawn until one lies wholly on the strings and frets in play.
    constexpr int kTries = 200;
    try {
        // Made once, from one output of random_, so its positions still follow this run's seed.
        if (!positionDrill_)
            positionDrill_.emplace(neck_, static_cast<std::uint32_t>(random_()));
        for (int i = 0; i < kTries; ++i) {
            const PositionQuestion drawn = positionDrill_->next();
            Question question;
            for (const PositionNote& note : drawn.position.ascending())
                question.positions.push_back({note.slot, note.fret});
            // A drawn position is skipped if any of its notes lies outside the strings and frets
            // in play.
            if (question.positions.empty() || !std::all_of(question.positions.begin(), question.positions.end(),
                                                           [this](const Position& p) { return inPlay(p); }))
                continue;
            question.title = drawn.text();
            question.scalePosition = drawn.position;
            return question;
        }
    } catch (const std::invalid_argument&) {
    }
    throw NoQuestions("no scale position fits the strings and frets in play: choose every string and a wider fret range");
}

Question QuestionGenerator::nameChord(const Statistics& statistics)
{
    const std::vector<std::string_view> keys = chordLevelKeys(settings_.chordLevel);
    std::vector<int> weights;
    for (const std::string_view key : keys)
        weights.push_back(weight(statistics, Item::chordType(key)));
    // A chord type and root whose voicings all leave the frets and strings in play is not drawn again.
    std::set<std::pair<int, int>> failed;
    // Counts, per chord type, the roots not yet found to fail; a type at 0 is closed for the rest
    // of this call.
    std::vector<int> rootsLeft(keys.size(), 12);
    int previous = previous_;
    while (true) {
        std::vector<int> open = weights;
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (rootsLeft[i] == 0)
                open[i] = 0;
        const int chosen = drawWeighted(open, previous);
        if (chosen < 0)
            throw NoQuestions("no chord of the chosen level fits the frets and strings in play");
        // A failed root is replaced by the next one up, wrapping 12 to 1. This ends because an
        // open type still has a root that has not failed.
        int root = draw(12) + 1;
        while (failed.count({chosen, root}))
            root = root % 12 + 1;
        const std::string key(keys[static_cast<std::size_t>(chosen)]);
        // Voicings are always built from the sharp name of the root; the drawn spelling affects
        // only the names shown.
        const std::string sharpRoot(pitch::sharpName(root));
        const PositionGrid grid = refreshVoicings(generateVoicings(key, sharpRoot), neck_.fretboardType(), model_);
        std::vector<Voicing> fitting;
        for (const Voicing& voicing : grid.ordered) {
            // A silent voicing never fits. Strings without a fret are ignored, and each fretted
            // string must be in play.
            bool fits = !voicing.silent();
            for (int string = 1; string <= voicing.stringCount() && fits; ++string)
                if (const auto fret = voicing.fret(string))
                    fits = inPlay({string, *fret});
            if (fits)
                fitting.push_back(voicing);
        }
        if (fitting.empty()) {
            // After any failure, previous is cleared, so the last question's type can come up
            // again within this call.
            failed.insert({chosen, root});
            --rootsLeft[static_cast<std::size_t>(chosen)];
            // Once the last one left is exhausted, the others are allowed again.
            previous = -1;
            continue;
        }
        previous_ = chosen;
        Question question;
        question.chordKey = key;
        question.root = Note(root, drawSpelling());
        // A question is made only once fitting is non-empty; any fitting voicing is then equally
        // likely.
        question.voicing = fitting[static_cast<std::size_t>(draw(static_cast<int>(fitting.size())))];
        // Places run from string kMaxStrings down to 1, skipping strings the voicing leaves
        // unplayed.
        for (int string = Voicing::kMaxStrings; string >= 1; --string)
            if (const auto fret = question.voicing.fret(string))
                question.positions.push_back({string, *fret});
        // Three other types of the level that do not sound the same notes, then all four shuffled.
        std::vector<std::string_view> others;
        // Types with the same interval key sound the same notes, so they are kept out to avoid two
        // right answers.
        for (const std::string_view other : keys)
            if (other != key && chordIntervalKey(other) != chordIntervalKey(key))
                others.push_back(other);
        std::vector<std::string> names{chordCellName(key, question.root.name())};
        // Stops below four names when the level has too few other types.
        while (names.size() < 4 && !others.empty()) {
            const auto pick = others.begin() + draw(static_cast<int>(others.size()));
            names.push_back(chordCellName(*pick, question.root.name()));
            others.erase(pick);
        }
        // A Fisher–Yates shuffle: each i swaps with an index drawn from 0..i.
        for (int i = static_cast<int>(names.size()) - 1; i > 0; --i)
            std::swap(names[static_cast<std::size_t>(i)], names[static_cast<std::size_t>(draw(i + 1))]);
        question.choices = names;
        // The right answer is found by its name after the shuffle.
        question.rightChoice = static_cast<int>(
            std::find(names.begin(), names.end(), chordCellName(key, question.root.name())) - names.begin());
        return question;
    }
}

Question QuestionGenerator::interval(const Statistics& statistics)
{
    // For every interval, the pairs of places that many semitones apart, the lower one first.
    std::vector<int> pitches;
    for (const Position& p : positions_)
        pitches.push_back(pitchAt(p));
    std::array<std::vector<std::pair<Position, Position>>, 12> pairs;
    // Both loops cover every place, so each pair whose pitches differ by 1..12 is listed once,
    // lower place first. Pitches 40 and 47, for example, go to pairs[6]. Equal pitches and gaps
    // beyond an octave are left out.
    for (std::size_t low = 0; low < positions_.size(); ++low)
        for (std::size_t high = 0; high < positions_.size(); ++high) {
            const int distance = pitches[high] - pitches[low];
            if (distance >= 1 && distance <= 12)
                pairs[static_cast<std::size_t>(distance - 1)].push_back({positions_[low], positions_[high]});
        }
    std::vector<int> weights;
    for (int semitones = 1; semitones <= 12; ++semitones)
        weights.push_back(pairs[static_cast<std::size_t>(semitones - 1)].empty()
                              ? 0
                              : weight(statistics, Item::interval(semitones)));
    const int chosen = drawWeighted(weights, previous_);
    if (chosen < 0)
        throw NoQuestions("no two notes in play make an interval: choose more frets or strings");
    previous_ = chosen;
    const auto& candidates = pairs[static_cast<std::size_t>(chosen)];
    // Every pair for the drawn interval is equally likely.
    const auto& [low, high] = candidates[static_cast<std::size_t>(draw(static_cast<int>(candidates.size())))];
    Question question;
    question.semitones = chosen + 1;
    question.positions = {low, high};
    // The note given is the pitch class at the lower place.
    question.note = Note(noteIndexAt(low), drawSpelling());
    for (int semitones = 1; semitones <= 12; ++semitones)
        question.choices.emplace_back(intervalName(semitones));
    // choices run from 1 to 12 semitones, so index chosen is interval chosen+1.
    question.rightChoice = chosen;
    return question;
}

} // namespace fretlore::practice

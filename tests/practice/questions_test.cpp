/*
 * Exercises the practice question generator and the session built on it. The `run` helper builds a
 * generator for one board and seed and draws a set number of questions. The `only` helper builds
 * settings limited to chosen string slots and one fret range. The generator tests check
 * repeatability by seed, staying within strings, frets and capo, answers matching the sounds of
 * the neck, weighting toward missed places, and the errors for unusable settings. The session
 * tests call `next`, `answerNote`, `click`, `answerChoice` and `timeUp` in turn, then check the
 * score text and the counters kept per drill, board and item.
 */
#include "fretboard/types.h"
#include "music/chords.h"
#include "music/pitch.h"
#include "music/text.h"
#include "practice/questions.h"
#include "practice/session.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace fretlore;
using namespace fretlore::practice;

namespace {

// Builds one generator with the board's default tuning and passes the same statistics to every
// `next` call, so the weighting cannot shift during a run; two calls with equal arguments should
// give equal sequences.
std::vector<Question> run(Drill drill, const DrillSettings& settings, int board, std::uint32_t seed, int count,
                          const Statistics& statistics = {})
{
    QuestionGenerator generator(drill, settings, Neck(board, defaultTuning(board)), seed);
    std::vector<Question> questions;
    for (int i = 0; i < count; ++i)
        questions.push_back(generator.next(statistics));
    return questions;
}

// Slots are 1-based, so slot 1 sets index 0: `only({1, 2}, 5, 8)` turns on indexes 0 and 1 and
// frets 5 to 8. An empty list leaves every string off. The fret bounds are not checked here; the
// generator rejects bad ones, as the out_of_range test expects.
DrillSettings only(std::initializer_list<int> chosen, int low, int high)
{
    DrillSettings settings;
    settings.strings.fill(false);
    for (const int slot : chosen)
        settings.strings[static_cast<std::size_t>(slot - 1)] = true;
    settings.lowFret = low;
    settings.highFret = high;
    return settings;
}

} // namespace

TEST(QuestionGenerator, SameSeedRepeatsRunAndAnotherSeedDoesNot)
{
    for (const Drill drill : kDrills) {
        SCOPED_TRACE(std::string(drillWord(drill)));
        const auto first = run(drill, DrillSettings{}, 0, 42, 12);
        const auto again = run(drill, DrillSettings{}, 0, 42, 12);
        const auto other = run(drill, DrillSettings{}, 0, 43, 12);
        // Positions are gathered per question so whole runs are compared: a different seed need
        // only differ somewhere in twelve questions, while the same seed must match question by
        // question, choices and notes included.
        std::vector<std::vector<Position>> a, b, c;
        for (std::size_t i = 0; i < first.size(); ++i) {
            a.push_back(first[i].positions);
            b.push_back(again[i].positions);
            c.push_back(other[i].positions);
            EXPECT_EQ(first[i].choices, again[i].choices);
            EXPECT_EQ(first[i].note, again[i].note);
        }
        EXPECT_EQ(a, b);
        EXPECT_NE(a, c);
    }
}

// The first questions of seed 7 are fixed by the documented algorithm: a change to the draw or
// the weighting changes every repeated run, which this catches.
TEST(QuestionGenerator, SeedSevenAsksTheSamePlacesOnEveryLibrary)
{
    const auto questions = run(Drill::NameNote, DrillSettings{}, 0, 7, 3);
    std::vector<Position> asked;
    for (const Question& q : questions)
        asked.push_back(q.positions.front());
    std::mt19937 reference(7);
    // Re-derive the first draw by hand: 78 places (6 strings x frets 0-12) of weight 4 each.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - (std::uint64_t{1} << 32) % 312;
    std::uint64_t r = reference();
    while (r >= limit)
        r = reference();
    // Dividing by 4 folds each place's four weight units into one index from 0 to 77.
    const int index = static_cast<int>(r % 312) / 4;
    // Indexes run string by string with 13 frets each, so index 14 gives slot 2, fret 1. Only the
    // first of the three questions is checked.
    EXPECT_EQ(asked.front(), (Position{index / 13 + 1, index % 13}));
}

TEST(QuestionGenerator, QuestionsStayOnChosenStringsAndFrets)
{
    // `inPlay`, `low` and `high` are the expected values after the board trims the settings: on
    // board 4, frets 15 to 24 become 15 to 19, and on board 6 slots 1 and 2 drop out.
    struct Case {
        int board;
        DrillSettings settings;
        std::set<int> inPlay;
        int low;
        int high;
    };
    const std::vector<Case> cases = {
        {0, only({1, 2}, 5, 8), {1, 2}, 5, 8},
        {4, only({1, 2, 3, 4, 5, 6}, 15, 24), {1, 2, 3, 4, 5, 6}, 15, 19}, // nylon: 19 frets
        {6, only({1, 2, 3, 6}, 0, 3), {3, 6}, 0, 3},                       // bass: slots 3 to 6
        {8, only({7}, 0, 0), {7}, 0, 0},                                   // seven strings: open low B
        {7, only({3, 4, 5, 6, 7}, 12, 12), {3, 4, 5, 6, 7}, 12, 12},
    };
    for (const Case& c : cases) {
        for (const Drill drill : kDrills) {
            if (drill == Drill::NameChord || drill == Drill::PlayPosition)
                continue; // a chord and a position need room; their own tests below
            // An interval needs two places, and one string with one fret offers only one, as in
            // the seven-string open low B case.
            if (drill == Drill::Interval && c.low == c.high && c.inPlay.size() == 1)
                continue;
            SCOPED_TRACE(std::string(drillWord(drill)) + " on board " + std::to_string(c.board));
            std::set<int> slotsSeen;
            std::set<int> fretsSeen;
            // 150 questions from seed 1 are enough for `NameNote` to reach every place, which the
            // coverage check below relies on.
            for (const Question& q : run(drill, c.settings, c.board, 1, 150)) {
                ASSERT_FALSE(q.positions.empty());
                for (const Position& p : q.positions) {
                    EXPECT_TRUE(c.inPlay.count(p.slot)) << p.slot;
                    EXPECT_GE(p.fret, c.low);
                    EXPECT_LE(p.fret, c.high);
                    slotsSeen.insert(p.slot);
                    fretsSeen.insert(p.fret);
                }
            }
            if (drill == Drill::NameNote) {
                // Every string and fret in play comes up.
                EXPECT_EQ(slotsSeen, c.inPlay);
                // The number of frets seen must equal the width of the range: 5 to 8 gives 4
                // frets, and the trimmed 15 to 19 gives 5.
                EXPECT_EQ(static_cast<int>(fretsSeen.size()), c.high - c.low + 1);
            }
        }
    }
}

TEST(QuestionGenerator, AnswersAreTheNotesTheNeckSounds)
{
    const int board = 0;
    QuestionGenerator generator(Drill::NameNote, DrillSettings{}, Neck(board, defaultTuning(board)), 3);
    const FretboardModel model = Neck(board, defaultTuning(board)).model();
    for (int i = 0; i < 40; ++i) {
        const Question q = generator.next({});
        const Position p = q.positions.front();
        // The asked note must be the note the model places at that slot and fret, and the choice
        // at `rightChoice` must carry its name.
        EXPECT_EQ(q.note.index(), noteIndex(model.noteAt(p.slot, p.fret)));
        EXPECT_EQ(q.choices[static_cast<std::size_t>(q.rightChoice)], q.note.name());
    }

    QuestionGenerator finder(Drill::FindNote, DrillSettings{}, Neck(board, defaultTuning(board)), 3);
    for (int i = 0; i < 20; ++i) {
        const Question q = finder.next({});
        // `expected` is built in `finder.positions()` order, so the question must list its places
        // in that same order, not merely the same set; `q.slot` must also be the string of one of
        // those places.
        std::vector<Position> expected;
        for (const Position& p : finder.positions())
            if (finder.noteIndexAt(p) == q.note.index())
                expected.push_back(p);
        EXPECT_EQ(q.positions, expected);
        EXPECT_TRUE(std::any_of(expected.begin(), expected.end(), [&](const Position& p) { return p.slot == q.slot; }));
    }

    QuestionGenerator intervals(Drill::Interval, DrillSettings{}, Neck(board, defaultTuning(board)), 3);
    std::set<int> asked;
    for (int i = 0; i < 120; ++i) {
        const Question q = intervals.next({});
        ASSERT_EQ(q.positions.size(), 2u);
        // The second place minus the first gives `semitones`, so the higher note comes second; 120
        // draws should cover twelve different sizes.
        EXPECT_EQ(intervals.pitchAt(q.positions[1]) - intervals.pitchAt(q.positions[0]), q.semitones);
        EXPECT_EQ(q.choices[static_cast<std::size_t>(q.rightChoice)], intervalName(q.semitones));
        asked.insert(q.semitones);
    }
    EXPECT_EQ(asked.size(), 12u);
}

TEST(QuestionGenerator, ChordsAreVoicingsOfTheNamedTypeWithinTheRange)
{
    struct Case {
        ChordLevel level;
        int board;
        DrillSettings settings;
    };
    const std::vector<Case> cases = {
        {ChordLevel::Triads, 0, only({1, 2, 3, 4, 5, 6}, 0, 5)},
        {ChordLevel::Sevenths, 8, only({1, 2, 3, 4, 5, 6, 7}, 0, 12)},
        {ChordLevel::All, 6, only({3, 4, 5, 6}, 0, 12)},
    };
    for (const Case& c : cases) {
        DrillSettings settings = c.settings;
        settings.chordLevel = c.level;
        QuestionGenerator generator(Drill::NameChord, settings, Neck(c.board, defaultTuning(c.board)), 5);
        const auto keys = chordLevelKeys(c.level);
        for (int i = 0; i < 25; ++i) {
            const Question q = generator.next({});
            EXPECT_NE(std::find(keys.begin(), keys.end(), q.chordKey), keys.end());
            const TextList degrees = splitAt(chordIntervalKey(q.chordKey), ",");
            for (const Position& p : q.positions) {
                EXPECT_TRUE(generator.inPlay(p)) << p.slot << "/" << p.fret;
                // Degree is the distance from the root plus one, kept positive: root index 1 with
                // note index 8 gives (8 - 1 + 12) % 12 + 1 = 8, which is then matched as text
                // against the comma-split interval key.
                const int degree = (generator.noteIndexAt(p) - q.root.index() + 12) % 12 + 1;
                EXPECT_NE(std::find(degrees.begin(), degrees.end(), std::to_string(degree)), degrees.end())
                    << q.chordKey << " on " << q.root.name() << " sounds degree " << degree;
            }
            ASSERT_EQ(q.choices.size(), 4u);
            // All four choices must be different names, so no wrong choice repeats the right one.
            EXPECT_EQ(std::set<std::string>(q.choices.begin(), q.choices.end()).size(), 4u);
            EXPECT_EQ(q.choices[static_cast<std::size_t>(q.rightChoice)], chordCellName(q.chordKey, q.root.name()));
        }
    }
}

// With a capo at 3 the frets behind it are not played: no drill asks about them, "find-note"
// counts only the places above it, and a chord is a shape that sounds as named with the capo on.
TEST(QuestionGenerator, WithACapoNothingBehindItIsAsked)
{
    Tuning tuning = defaultTuning(0);
    // With the capo at 3, frets 0 to 2 lie behind it for every drill below.
    tuning.setCapo(3);
    const Neck neck(0, tuning);
    const Neck open(0, defaultTuning(0));
    for (const Drill drill : kDrills) {
        SCOPED_TRACE(std::string(drillWord(drill)));
        QuestionGenerator generator(drill, only({1, 2, 3, 4, 5, 6}, 0, 12), neck, 21);
        for (int i = 0; i < 60; ++i)
            for (const Position& p : generator.next({}).positions)
                EXPECT_GE(p.fret, 3) << p.slot << "/" << p.fret;
    }

    // G: fret 3 of both E strings, 8 of B, 12 of G (its open string lies behind the capo), 5 of D, 10 of A.
    QuestionGenerator finder(Drill::FindNote, only({1, 2, 3, 4, 5, 6}, 0, 12), neck, 3);
    bool askedG = false;
    for (int i = 0; i < 60; ++i) {
        const Question q = finder.next({});
        // Rounds that ask any other note are skipped; `askedG` then proves the note described
        // above came up at least once in 60 rounds.
        if (q.note.index() != 8)
            continue;
        askedG = true;
        EXPECT_EQ(q.positions, (std::vector<Position>{{1, 3}, {2, 8}, {3, 12}, {4, 5}, {5, 10}, {6, 3}}));
    }
    EXPECT_TRUE(askedG);

    DrillSettings settings = only({1, 2, 3, 4, 5, 6}, 0, 7);
    settings.chordLevel = ChordLevel::All;
    QuestionGenerator chords(Drill::NameChord, settings, neck, 8);
    for (int i = 0; i < 40; ++i) {
        const Question q = chords.next({});
        const TextList degrees = splitAt(chordIntervalKey(q.chordKey), ",");
        std::set<int> sounded;
        for (const Position& p : q.positions) {
            // Above the capo a fret sounds as it does without one.
            ASSERT_GE(p.fret, 3);
            // Degrees go into a set first, so each sounded degree is checked once however many
            // strings play it.
            sounded.insert((open.soundAt(p.slot, p.fret).noteIndex - q.root.index() + 12) % 12 + 1);
        }
        for (const int degree : sounded)
            EXPECT_NE(std::find(degrees.begin(), degrees.end(), std::to_string(degree)), degrees.end())
                << q.chordKey << " on " << q.root.name() << " sounds degree " << degree;
    }

    // A capo above every fret chosen leaves nothing to ask, and says why.
    QuestionGenerator above(Drill::NameNote, only({1}, 0, 2), neck, 1);
    // Every fret in 0 to 2 lies behind the capo, so `next` must throw `NoQuestions`, and its
    // message must name the capo; reaching `FAIL` means a question was produced.
    try {
        above.next({});
        FAIL() << "a question behind the capo";
    } catch (const NoQuestions& e) {
        EXPECT_NE(std::string(e.what()).find("capo"), std::string::npos) << e.what();
    }
}

TEST(QuestionGenerator, MissedPlacesComeUpMoreOften)
{
    const DrillSettings settings = only({1}, 0, 11); // twelve places
    Statistics statistics;
    // Ten misses at fret 2 and ten right answers at fret 3, all on board 0 for `NameNote`, the
    // drill and board that `run` uses below.
    for (int i = 0; i < 10; ++i)
        statistics.record(Drill::NameNote, 0, Item::position(1, 2), false, 0);
    for (int i = 0; i < 10; ++i)
        statistics.record(Drill::NameNote, 0, Item::position(1, 3), true, 0);
    std::map<int, int> counts;
    for (const Question& q : run(Drill::NameNote, settings, 0, 11, 2000, statistics))
        ++counts[q.positions.front().fret];
    // Weight 16 against 4 for each other place, never twice in a row: about 22% of the questions
    // against 7% for any other place, the place answered right included.
    EXPECT_GT(counts[2], 5 * 2000 / 12 / 2);
    EXPECT_GT(counts[2], 5 * counts[0] / 2);
    EXPECT_GT(counts[2], 5 * counts[3] / 2);
    // A place answered right is still asked, so the weighting never drops a place entirely.
    EXPECT_GT(counts[3], 0);
    // Statistics of another drill or fretboard weigh nothing here.
    Statistics elsewhere;
    for (int i = 0; i < 10; ++i) {
        elsewhere.record(Drill::FindNote, 0, Item::position(1, 2), false, 0);
        elsewhere.record(Drill::NameNote, 2, Item::position(1, 2), false, 0);
    }
    std::map<int, int> flat;
    for (const Question& q : run(Drill::NameNote, settings, 0, 11, 2000, elsewhere))
        ++flat[q.positions.front().fret];
    // With only statistics for another drill or board, fret 2 must stay below one and a half times
    // fret 0, so it gets no extra weight.
    EXPECT_LT(flat[2], 3 * flat[0] / 2);
}

TEST(QuestionGenerator, NeverTheSameQuestionTwiceInARow)
{
    // Only two places, frets 0 and 1 of slot 1, so the no-repeat rule forces strict alternation
    // over all 50 questions.
    const auto questions = run(Drill::NameNote, only({1}, 0, 1), 0, 9, 50);
    for (std::size_t i = 1; i < questions.size(); ++i)
        EXPECT_NE(questions[i].positions, questions[i - 1].positions);
}

TEST(QuestionGenerator, SettingsThatLeaveNothingToAsk)
{
    // No string is chosen, so no place is left to ask.
    EXPECT_THROW(run(Drill::NameNote, only({}, 0, 12), 0, 1, 1), NoQuestions);
    EXPECT_THROW(run(Drill::NameNote, only({1}, 20, 24), 4, 1, 1), NoQuestions); // nylon ends at 19
    EXPECT_THROW(run(Drill::NameNote, only({1, 2}, 0, 12), 6, 1, 1), NoQuestions); // a bass has no slot 1, 2
    // One place cannot form an interval, and below that, one string cannot hold a chord.
    EXPECT_THROW(run(Drill::Interval, only({1}, 5, 5), 0, 1, 1), NoQuestions);
    EXPECT_THROW(run(Drill::NameChord, only({1}, 0, 24), 0, 1, 1), NoQuestions);
    // A negative low fret, a high fret past 24 or a low fret above the high one is an out_of_range
    // error, not `NoQuestions`.
    for (const auto& [low, high] : std::vector<std::pair<int, int>>{{-1, 5}, {0, 25}, {7, 6}})
        EXPECT_THROW(run(Drill::NameNote, only({1}, low, high), 0, 1, 1), std::out_of_range);
}

TEST(Session, ScoresAndRecordsEveryAnswerAsItIsGiven)
{
    Statistics statistics;
    DrillSettings settings;
    settings.questions = 3;
    // The counters are read back from this local `statistics` after each answer, so the session
    // must record into the object it is given.
    Session session(Drill::NameNote, settings, Neck(0, defaultTuning(0)), 7, statistics);
    std::vector<bool> verdicts;
    for (int i = 0; i < 3; ++i) {
        const Question q = *session.next();
        const Position p = q.positions.front();
        // Right in the other spelling on the first, wrong on the second, right on the third.
        const Note answer = i == 1 ? Note(q.note.index() % 12 + 1, Spelling::Sharp) : q.note.respelled(Spelling::Flat);
        verdicts.push_back(session.answerNote(answer, 1000));
        // Each question's place gets exactly one answer, timed at the 1000 milliseconds passed in.
        const Counter counter = statistics.counter(Drill::NameNote, 0, Item::position(p.slot, p.fret));
        EXPECT_EQ(counter.answers(), 1);
        EXPECT_EQ(counter.millis, 1000);
    }
    EXPECT_EQ(verdicts, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(session.score().text(), "score 2/3");
    // After the third of three questions `next` returns nothing and the session reports itself
    // finished.
    EXPECT_FALSE(session.next());
    EXPECT_TRUE(session.finished());
}

TEST(Session, FindingEveryPlaceAnswersTheQuestion)
{
    Statistics statistics;
    Session session(Drill::FindNote, only({1, 2}, 0, 12), Neck(0, defaultTuning(0)), 4, statistics);
    Question q = *session.next();
    // Takes the first place, in generator order, that does not sound the asked note, so clicking
    // it is surely wrong.
    const Position wrong = std::find_if(session.generator().positions().begin(), session.generator().positions().end(),
                                        [&](const Position& p) { return session.generator().noteIndexAt(p) != q.note.index(); })[0];
    // Fret 13 lies outside the chosen 0 to 12, so the click is refused as `OutOfPlay` rather than
    // judged.
    EXPECT_EQ(session.click({1, 13}, 0), FindResult::OutOfPlay);
    EXPECT_EQ(session.click(wrong, 0), FindResult::Wrong);
    for (std::size_t i = 0; i < q.positions.size(); ++i) {
        EXPECT_TRUE(session.current());
        EXPECT_EQ(session.click(q.positions[i], 0), FindResult::Found);
        if (i == 0 && q.positions.size() > 1) {
            // A repeat click on a found place is reported as `AlreadyFound`; it is tried only
            // while places remain, since finding the last one ends the round.
            EXPECT_EQ(session.click(q.positions[0], 0), FindResult::AlreadyFound);
        }
    }
    EXPECT_FALSE(session.current());
    EXPECT_EQ(session.score().text(), "score 0/1"); // a wrong click spoils the round
    // The wrong click is recorded twice: against the clicked place and against the asked note.
    EXPECT_EQ(statistics.counter(Drill::FindNote, 0, Item::position(wrong.slot, wrong.fret)).wrong, 1);
    EXPECT_EQ(statistics.counter(Drill::FindNote, 0, Item::note(q.note.index())).wrong, 1);

    q = *session.next();
    for (const Position& p : q.positions)
        session.click(p, 0);
    EXPECT_EQ(session.score().text(), "score 1/2");

    // Time up: the places not found count as missed.
    q = *session.next();
    session.click(q.positions.front(), 0);
    // Ending the round by time marks it as lost, and each place not yet clicked, the last one
    // included here, gets a wrong count.
    session.timeUp(30000);
    EXPECT_EQ(session.score().text(), "score 1/3");
    const Position missed = q.positions.back();
    EXPECT_EQ(statistics.counter(Drill::FindNote, 0, Item::position(missed.slot, missed.fret)).wrong, 1);
}

TEST(QuestionGenerator, PositionsLieInPlayAndRiseInPitch)
{
    struct Case {
        int board;
        DrillSettings settings;
    };
    const std::vector<Case> cases = {
        {0, only({1, 2, 3, 4, 5, 6}, 0, 12)},
        {0, only({1, 2, 3, 4, 5, 6}, 7, 17)},
        {6, only({3, 4, 5, 6}, 0, 12)}, // bass: four strings
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("board " + std::to_string(c.board) + " frets " + std::to_string(c.settings.lowFret));
        QuestionGenerator generator(Drill::PlayPosition, c.settings, Neck(c.board, defaultTuning(c.board)), 5);
        std::set<std::string> titles;
        for (int i = 0; i < 40; ++i) {
            const Question q = generator.next({});
            titles.insert(q.title);
            ASSERT_TRUE(q.scalePosition);
            // One place per note of the scale position, listed in ascending order.
            EXPECT_EQ(q.positions.size(), q.scalePosition->ascending().size());
            std::set<int> strings;
            for (std::size_t k = 0; k < q.positions.size(); ++k) {
                EXPECT_TRUE(generator.inPlay(q.positions[k])) << q.positions[k].slot << "/" << q.positions[k].fret;
                strings.insert(q.positions[k].slot);
                if (k > 0) {
                    // Each place must sound strictly higher than the one before it, so the list
                    // reads as an ascending run up the neck.
                    EXPECT_LT(generator.pitchAt(q.positions[k - 1]), generator.pitchAt(q.positions[k])) << q.title;
                }
            }
            // The places must cover every string of the board: six on board 0, four on the bass.
            EXPECT_EQ(static_cast<int>(strings.size()), fretboardType(c.board).stringCount());
        }
        // More than ten different titles in 40 draws shows the generator varies its positions.
        EXPECT_GT(titles.size(), 10u);
    }
    // A position takes every string, and more than two frets.
    EXPECT_THROW(run(Drill::PlayPosition, only({1, 2, 3, 4, 5}, 0, 12), 0, 1, 1), NoQuestions);
    // Two frets, 5 and 6, are too narrow for a position even with every string chosen.
    EXPECT_THROW(run(Drill::PlayPosition, only({1, 2, 3, 4, 5, 6}, 5, 6), 0, 1, 1), NoQuestions);
}

TEST(Session, PlayingAPositionTakesItsNotesInOrder)
{
    Statistics statistics;
    Session session(Drill::PlayPosition, DrillSettings{}, Neck(0, defaultTuning(0)), 9, statistics);
    Question q = *session.next();
    ASSERT_GE(q.positions.size(), 3u);
    // The second note clicked first is a note of the position, but out of turn.
    const Position early = q.positions[1];
    // `early` belongs to the position but is not the next note due, so the click is wrong and, as
    // checked below, is recorded against `early`.
    EXPECT_EQ(session.click(early, 0), FindResult::Wrong);
    EXPECT_EQ(session.click({1, 13}, 0), FindResult::OutOfPlay);
    for (const Position& p : q.positions) {
        ASSERT_TRUE(session.current());
        EXPECT_EQ(session.click(p, 0), FindResult::Found);
    }
    EXPECT_FALSE(session.current());
    EXPECT_EQ(session.score().text(), "score 0/1");
    // The early note's counter differs from the first note's in one field, the out-of-turn click,
    // while both count as played once.
    EXPECT_EQ(statistics.counter(Drill::PlayPosition, 0, Item::position(early.slot, early.fret)),
              (Counter{1, 1, 0}));
    const Position first = q.positions.front();
    EXPECT_EQ(statistics.counter(Drill::PlayPosition, 0, Item::position(first.slot, first.fret)), (Counter{1, 0, 0}));

    q = *session.next();
    for (const Position& p : q.positions)
        session.click(p, 0);
    EXPECT_EQ(session.score().text(), "score 1/2");

    // Time up: the notes not played count as missed.
    q = *session.next();
    session.click(q.positions.front(), 0);
    session.timeUp(30000);
    EXPECT_EQ(session.score().text(), "score 1/3");
    const Position missed = q.positions.back();
    // The last note was never played before time ran out, so it carries at least one wrong count.
    EXPECT_GE(statistics.counter(Drill::PlayPosition, 0, Item::position(missed.slot, missed.fret)).wrong, 1);
}

TEST(Session, EndlessRunsUntilStopped)
{
    Statistics statistics;
    DrillSettings settings;
    settings.questions = kEndless;
    // With `kEndless`, `next` keeps giving questions past 120, always answered with choice 0, and
    // the session never reports itself finished.
    Session session(Drill::Interval, settings, Neck(0, defaultTuning(0)), 2, statistics);
    for (int i = 0; i < 120; ++i) {
        ASSERT_TRUE(session.next());
        session.answerChoice(0, 0);
    }
    EXPECT_FALSE(session.finished());
    session.next();
    // A choice index of 12 is rejected with out_of_range instead of being scored.
    EXPECT_THROW(session.answerChoice(12, 0), std::out_of_range);
}

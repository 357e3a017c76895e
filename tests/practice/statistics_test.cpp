/*
 * Checks the practice statistics text format and the parsers for what a player types. A Statistics
 * object is filled through record, written with format and read back with parse; the copy read
 * back must compare equal and answer the same counter and position queries. Each damaged, foreign
 * or out-of-range text listed here makes parse return nothing at all, never a partial result. The
 * player-input helpers turn typed note names into a note index and interval names into a semitone
 * count.
 */
#include "practice/drill.h"
#include "practice/statistics.h"

#include <gtest/gtest.h>

using namespace fretlore;
using namespace fretlore::practice;

TEST(Statistics, RoundTripKeepsEveryCounter)
{
    Statistics statistics;
    // These two records share drill, board and position, so they merge into one counter: one
    // success, one failure, and 1200 + 800 = 2000 in the last field, as the first text check below
    // shows.
    statistics.record(Drill::NameNote, 0, Item::position(3, 5), true, 1200);
    statistics.record(Drill::NameNote, 0, Item::position(3, 5), false, 800);
    // Board 8 and fret 24 are the highest values the parser accepts; board 9 and fret 25 are
    // refused in the next test.
    statistics.record(Drill::NameNote, 8, Item::position(7, 24), true, 0);
    // Note index 2 is written as #C, with the sharp before the letter.
    statistics.record(Drill::FindNote, 6, Item::note(2), false, 0);
    statistics.record(Drill::NameChord, 0, Item::chordType("Tm7b5"), true, 3000);
    statistics.record(Drill::Interval, 5, Item::interval(12), true, 10);
    statistics.record(Drill::PlayPosition, 0, Item::position(2, 5), true, 0);
    const std::string text = statistics.format();
    // The header is the first line. Each counter follows as tab-separated drill, board, item kind,
    // item, successes, failures and summed value.
    EXPECT_EQ(text.substr(0, text.find('\n')), kStatisticsHeader);
    EXPECT_NE(text.find("name-note\t0\tposition\t3/5\t1\t1\t2000\n"), std::string::npos);
    EXPECT_NE(text.find("find-note\t6\tnote\t#C\t0\t1\t0\n"), std::string::npos);
    EXPECT_NE(text.find("play-position\t0\tposition\t2/5\t1\t0\t0\n"), std::string::npos);
    const auto read = Statistics::parse(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, statistics);
    // One success in two tries gives 0.5.
    EXPECT_EQ(read->counter(Drill::NameNote, 0, Item::position(3, 5)).successRate(), 0.5);
    EXPECT_EQ(read->positions(Drill::NameNote, 8).size(), 1u);
    // A counter that was never recorded, here on board 1, gives no rate, which tests false.
    EXPECT_FALSE(read->counter(Drill::NameNote, 1, Item::position(3, 5)).successRate());
    // Empty statistics still format to text that parses back to empty statistics.
    EXPECT_EQ(Statistics::parse(Statistics{}.format()), Statistics{});
}

TEST(Statistics, DamagedOrForeignTextIsRefusedWhole)
{
    const std::string good = "name-note\t0\tposition\t3/5\t1\t1\t2000\n";
    const auto withHeader = [](std::string_view body) {
        std::string text(kStatisticsHeader);
        text += '\n';
        text += body;
        return text;
    };
    // Each case must make parse return nothing; on failure, the case name is printed.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"empty", ""},
        {"foreign", "[General]\ncolour=red\n"},
        {"newer format", "fretlore practice 2\n" + good},
        {"cut mid-line", withHeader("name-note\t0\tposition\t3/5\t1")},
        {"no final line end", withHeader(good.substr(0, good.size() - 1))},
        {"blank line", withHeader("\n" + good)},
        {"CR LF", "fretlore practice 1\r\n" + good},
        {"unknown drill", withHeader("name-scale\t0\tposition\t3/5\t1\t1\t2000\n")},
        {"board 9", withHeader("name-note\t9\tposition\t3/5\t1\t1\t2000\n")},
        {"slot 8", withHeader("name-note\t0\tposition\t8/5\t1\t1\t2000\n")},
        {"fret 25", withHeader("name-note\t0\tposition\t1/25\t1\t1\t2000\n")},
        {"flat note", withHeader("find-note\t0\tnote\tbD\t1\t1\t0\n")},
        {"unknown chord", withHeader("name-chord\t0\tchord\tTfoo\t1\t1\t0\n")},
        {"interval 13", withHeader("interval\t0\tinterval\t13\t1\t1\t0\n")},
        {"negative count", withHeader("name-note\t0\tposition\t3/5\t-1\t1\t2000\n")},
        {"huge count", withHeader("name-note\t0\tposition\t3/5\t99999999999999\t1\t2000\n")},
        {"leading zero", withHeader("name-note\t0\tposition\t3/05\t1\t1\t2000\n")},
        {"extra field", withHeader("name-note\t0\tposition\t3/5\t1\t1\t2000\t7\n")},
        {"counter twice", withHeader(good + good)},
        {"binary", withHeader(std::string("\0\x01\x02\n", 4))},
    };
    for (const auto& [name, text] : cases)
        EXPECT_FALSE(Statistics::parse(text)) << name;
    // The same good line under the header does parse, so each refusal above comes from its damage
    // alone.
    EXPECT_TRUE(Statistics::parse(withHeader(good)));
}

TEST(PlayerInput, NotesInAnySpellingAndIntervalsByName)
{
    // Indices run from C as 1 to B as 12, and 0 in the table means readPlayerNote returned
    // nothing. A sharp may stand before or after the letter. Lower-case b is a flat sign before a
    // letter but the note B on its own, so b is 12 and bb is 11.
    const std::vector<std::pair<std::string, int>> notes = {
        {"C", 1}, {"c", 1}, {"#C", 2}, {"C#", 2}, {"c#", 2}, {"#c", 2}, {"bD", 2}, {"Db", 2},
        {"db", 2}, {"b", 12}, {"bb", 11}, {"Bb", 11}, {"bB", 11}, {"", 0}, {"H", 0}, {"C##", 0}, {"#", 0}, {"Cb", 0},
    };
    for (const auto& [text, index] : notes) {
        const auto note = readPlayerNote(text);
        EXPECT_EQ(note ? note->index() : 0, index) << text;
    }
    // Full names ignore case, but the short forms do not: m3 is 3 semitones and M3 is 4. A bare
    // number is refused.
    const std::vector<std::pair<std::string, int>> intervals = {
        {"minor 3rd", 3}, {"Minor 3rd", 3}, {"m3", 3}, {"M3", 4}, {"tritone", 6}, {"P8", 12}, {"octave", 12},
        {"mm3", 0}, {"", 0}, {"3", 0},
    };
    for (const auto& [text, semitones] : intervals)
        EXPECT_EQ(readIntervalName(text).value_or(0), semitones) << text;
}

/*
 * Checks parseNoteString and singleNoteEvents against hand-written event lists. A table of
 * ParseCase rows, each a string with its player settings and the expected events, feeds one
 * parameterised test by row index. describe turns both lists into text, so a failing row shows
 * what came back. Two further tests cover the chord flag and the single-note path with its
 * instrument and channel rules.
 */
#include "sound/midi_stream.h"
#include "sound/note_string.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fretlore::sound {
namespace {

// Builders for expected events. The channel defaults to 0, so most rows name only the tick and the
// value.
ListEvent on(std::int64_t t, int v, int ch = 0) { return {t, ListEventKind::NoteOn, v, ch}; }
ListEvent off(std::int64_t t, int v, int ch = 0) { return {t, ListEventKind::NoteOff, v, ch}; }
ListEvent pc(std::int64_t t, int v, int ch = 0) { return {t, ListEventKind::ProgramChange, v, ch}; }

// Renders a list as pieces like "on(0,48,ch0) " for the failure message. Any kind other than
// program change or note on prints as "off".
std::string describe(const std::vector<ListEvent>& events)
{
    std::string s;
    for (const ListEvent& e : events) {
        const char* kind = e.kind == ListEventKind::ProgramChange ? "pc"
                           : e.kind == ListEventKind::NoteOn      ? "on"
                                                                  : "off";
        s += std::string(kind) + "(" + std::to_string(e.time) + "," + std::to_string(e.value) + ",ch" +
             std::to_string(e.channel) + ") ";
    }
    return s;
}

// One row of the parse table: name labels the failure, and settings is what the string is parsed
// under.
struct ParseCase {
    const char* name;
    std::string text;
    PlayerSettings settings;
    std::vector<ListEvent> expected;
};

// Each with-helper starts from default PlayerSettings and changes one field, so a row differs from
// the defaults in that field only.
PlayerSettings withDuration(std::uint32_t d)
{
    PlayerSettings s;
    s.duration = d;
    return s;
}
PlayerSettings withInstrument(int i)
{
    PlayerSettings s;
    s.instrument = i;
    return s;
}
PlayerSettings withChannel(int c)
{
    PlayerSettings s;
    s.channel = c;
    return s;
}

// The defaults are the player's own: Duration 50, Octave 4, Instrument 0, Channel 0.
const std::vector<ParseCase>& parseCases()
{
    // A function-local static is built on first call, so it is ready when INSTANTIATE_TEST_SUITE_P
    // reads its size during static initialisation. Note numbers follow from C4 being 48, twelve
    // per octave: C#5 is 60 + 1 = 61, B-4 is 59 - 1 = 58, and F+3 is 41 + 1 = 42. A bare number is
    // the running delay added before each later item: in "C4,30,E,G" the ons fall at 0, 30 and 60
    // and the offs at 50, 80 and 110. In "10,I0,D4" the program change lands at 10 and D4 at 20.
    static const std::vector<ParseCase> cases = {
        {"C4 with the defaults", "C4", {}, {on(0, 48), off(50, 48)}},
        {"sharp with octave and length", "C#5;100", {}, {on(0, 61), off(100, 61)}},
        {"lower case and blanks", "c # 5 ; 1 0 0", {}, {on(0, 61), off(100, 61)}},
        {"minus lowers", "B-4", {}, {on(0, 58), off(50, 58)}},
        {"plus raises", "F+3", {}, {on(0, 42), off(50, 42)}},
        {"Bb is no note", "Bb4", {}, {}},
        {"E# is no note", "E#4", {}, {}},
        {"sign in front is no note", "#C4", {}, {}},
        {"H is no note", "H4", {}, {}},
        {"G10 is the top note", "G10", {}, {on(0, 127), off(50, 127)}},
        {"G#10 is above the range", "G#10", {}, {}},
        {"octave 11 is no octave", "C11", {}, {}},
        {"note number", "N60", {}, {on(0, 60), off(50, 60)}},
        {"note number above the range", "N128", {}, {}},
        {"note number not a number", "NX", {}, {}},
        {"instrument item", "I24,C4", {}, {pc(0, 24), on(0, 48), off(50, 48)}},
        {"instrument out of range", "I175,C4", {}, {on(0, 48), off(50, 48)}},
        {"octave carries over", "C4,E,G", {}, {on(0, 48), on(0, 52), on(0, 55), off(50, 48), off(50, 52), off(50, 55)}},
        {"bare number is the running delay",
         "C4,30,E,G",
         {},
         {on(0, 48), on(30, 52), off(50, 48), on(60, 55), off(80, 52), off(110, 55)}},
        {"length carries over, delay stays 0", "C4;20,D4", {}, {on(0, 48), on(0, 50), off(20, 48), off(20, 50)}},
        {"empty item skipped", "C4,,D4", {}, {on(0, 48), on(0, 50), off(50, 48), off(50, 50)}},
        {"worked example",
         "E3,7,B3,E4",
         withDuration(100),
         {on(0, 40), on(7, 47), on(14, 52), off(100, 40), off(107, 47), off(114, 52)}},
        {"empty string", "", {}, {}},
        {"blanks only", "   ", {}, {}},
        {"trailing comma", "C4,E4,", {}, {on(0, 48), on(0, 52), off(50, 48), off(50, 52)}},
        {"control-character item ends the string", "C4,\t,D4", {}, {on(0, 48), off(50, 48)}},
        {"invalid item still sets the delay", "C4,30;H4,E4", {}, {on(0, 48), on(30, 52), off(50, 48), off(80, 52)}},
        {"invalid delay plays nothing", "C4,5X;E4", {}, {on(0, 48), off(50, 48)}},
        {"invalid length plays nothing", "C4,X;E4", {}, {on(0, 48), off(50, 48)}},
        {"valid octave of an unplayable note carries over", "G#10,C", {}, {on(0, 120), off(50, 120)}},
        {"explicit delay and length", "30;C4;80,D4", {}, {on(30, 48), on(60, 50), off(110, 48), off(140, 50)}},
        {"length 0 keeps the running length", "C4;20,D4;0", {}, {on(0, 48), on(0, 50), off(20, 48), off(20, 50)}},
        {"repeated note: the off comes first", "C4,50,C4", {}, {on(0, 48), off(50, 48), on(50, 48), off(100, 48)}},
        {"zero-length note keeps its on first", "C4", withDuration(0), {on(0, 48), off(0, 48)}},
        {"drum instrument plays its sound on the drum channel",
         "C4,E4",
         withInstrument(131),
         {on(0, 131, 9), on(0, 131, 9), off(50, 131, 9), off(50, 131, 9)}},
        {"drum item, then back to a program",
         "I131,C4,10,I0,D4",
         {},
         {pc(0, 131, 9), on(0, 131, 9), pc(10, 0, 0), on(20, 50, 0), off(50, 131, 9), off(70, 50, 0)}},
        {"drum channel: instrument items make nothing, notes keep their numbers",
         "I24,C4",
         withChannel(9),
         {on(0, 48, 9), off(50, 48, 9)}},
        {"own channel", "C4", withChannel(3), {on(0, 48, 3), off(50, 48, 3)}},
        {"program changes first at equal times",
         "C4;50,E4;100,50;I5",
         {},
         {on(0, 48), on(0, 52), pc(50, 5), off(50, 48), off(100, 52)}},
    };
    return cases;
}

class ParseTable : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ParseTable, YieldsTheExpectedEventList)
{
    // The parameter is an index into parseCases(); at() throws rather than reading past the table.
    const ParseCase& c = parseCases().at(GetParam());
    const ParsedNotes parsed = parseNoteString(c.text, c.settings);
    EXPECT_EQ(parsed.events, c.expected) << c.name << " \"" << c.text << "\"\n got:      " << describe(parsed.events)
                                         << "\n expected: " << describe(c.expected);
}

// One instance per row, indices 0 to size - 1.
INSTANTIATE_TEST_SUITE_P(NoteStrings, ParseTable, ::testing::Range<std::size_t>(0, parseCases().size()));

TEST(NoteStringChordFlag, ClearedByADelayOrADifferentLength)
{
    struct Case {
        const char* text;
        bool chord;
    };
    // The flag holds only while all notes start together with one length. "C4,E4;20" gives E4
    // another length, and "E3,7,B3,E4" spaces the notes 7 apart. An explicit delay of 0 in
    // "0;C4,0;E4" keeps the flag set.
    for (const Case& c : std::vector<Case>{{"C4,E4,G4", true},
                                           {"C4;20,E4,G4", true},
                                           {"C4,E4;20", false},
                                           {"E3,7,B3,E4", false},
                                           {"0;C4,0;E4", true},
                                           {"C4,5X;E4", false}})
        EXPECT_EQ(parseNoteString(c.text, {}).chord, c.chord) << c.text;
}

TEST(SingleNote, UsesTheInstrumentAndTheChannelRules)
{
    PlayerSettings s;
    s.duration = 80;
    s.instrument = 24;
    EXPECT_EQ(singleNoteEvents(60, s).events, (std::vector<ListEvent>{pc(0, 24), on(0, 60), off(80, 60)}));
    // 200 lies above the note range and comes out as 127, the top note.
    EXPECT_EQ(singleNoteEvents(200, s).events.at(1), on(0, 127));

    // From 128 up the instrument is a drum sound. The program change and the note go to channel 9,
    // and the note carries the instrument number in place of 60.
    s.instrument = 128;
    EXPECT_EQ(singleNoteEvents(60, s).events, (std::vector<ListEvent>{pc(0, 128, 9), on(0, 128, 9), off(80, 128, 9)}));

    s.instrument = 24;
    // On channel 9 no program change is sent, and the note keeps its own number.
    s.channel = 9;
    EXPECT_EQ(singleNoteEvents(60, s).events, (std::vector<ListEvent>{on(0, 60, 9), off(80, 60, 9)}));
}

} // namespace
} // namespace fretlore::sound

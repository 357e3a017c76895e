// The notes that the play, synth pad and Scale to Chords sounds are made of, and the requests the
// window hands the player, checked against the note strings the window used to play.

#include "chords/playback.h"

#include "app/playback.h"
#include "fretboard/model.h"
#include "sound/midi_stream.h"
#include "sound/phrase.h"

#include <gtest/gtest.h>

#include <functional>

namespace fretlore {
namespace {

// Parses a voicing and turns it into one pitch number per sounding string, using the standard
// tuning of a default-constructed model unless another model is given; muted tokens add nothing,
// so six x tokens give an empty list.
std::vector<int> notesOf(std::string_view voicing, const FretboardModel& model = {})
{
    return chordNotes(model, Voicing::parse(voicing));
}

// Slots count from 1 at the high E (64) to 6 at the low E (40), and each fret adds a semitone: the
// A string is 45, so fret 4 gives 49. Voicing tokens run the other way, low string first: "0 2 2 1
// 0 0" is E 40, A 45+2, D 50+2, G 55+1, B 59 and E 64.
TEST(PlaybackNotes, PositionsAndVoicingsFollowTheTuning)
{
    FretboardModel model;
    EXPECT_EQ(positionNote(model, 6, 0), 40); // E3
    EXPECT_EQ(positionNote(model, 1, 0), 64); // E5
    EXPECT_EQ(positionNote(model, 5, 4), 49); // C#4
    // Slot 7 is absent in standard tuning but is the low B of the reference tuning.
    EXPECT_EQ(positionNote(model, 7, 0), std::nullopt);
    EXPECT_EQ(positionNote(model, 7, 0, TuningTable::Reference), 35);
    EXPECT_EQ(notesOf("0 2 2 1 0 0"), (std::vector<int>{40, 47, 52, 56, 59, 64}));
    EXPECT_EQ(notesOf("x,x,x,x,x,x"), std::vector<int>{});
    // Drop D lowers slot 6 to D, so the open low string sounds 38; passing TuningTable::Reference
    // reads the reference table instead of the model's tuning and gives 40 again.
    model.setTuning(Tuning::parse("E,B,G,D,A,D,x"));
    EXPECT_EQ(notesOf("0 x x x x x", model), std::vector<int>{38});
    EXPECT_EQ(chordNotes(model, Voicing::parse("0 x x x x x"), TuningTable::Reference), std::vector<int>{40});
    // Eight tokens are more than the seven slots the tuning has, and chordNotes throws rather than
    // dropping the extra strings.
    EXPECT_THROW(notesOf("0 0 0 0 0 0 0 0", model), std::out_of_range);
}

TEST(PlaybackNotes, RunsOfThreeOctavesAndTheirBounds)
{
    const NoteList major = parseNoteList("C,D,E,F,G,A,B");
    // Seven notes an octave, so three octaves take 21 steps up from C4 (48). UpDown adds the top
    // C7 (84) as the turning point and walks 21 steps back down to 48, 43 notes in all, while Up
    // stops before that top note.
    const std::vector<int> upDown = runNotes(major, 3, PlayPattern::UpDown);
    ASSERT_EQ(upDown.size(), 43u); // 22 up, 21 down
    EXPECT_EQ(upDown.front(), 48);
    EXPECT_EQ(upDown[21], 84); // C7 at the top
    EXPECT_EQ(upDown.back(), 48);
    EXPECT_EQ(runNotes(major, 3, PlayPattern::Up).size(), 21u);
    // An empty note list gives an empty run even for a valid octave count.
    EXPECT_EQ(runNotes({}, 3, PlayPattern::UpDown), std::vector<int>{});
    // Octave counts outside 1 to 3 throw out_of_range.
    EXPECT_THROW(runNotes(major, 4, PlayPattern::Up), std::out_of_range);
    EXPECT_THROW(runNotes(major, 0, PlayPattern::Up), std::out_of_range);
}

TEST(PlaybackNotes, PickedPositionsLowerStringFirst)
{
    const FretboardModel model;
    FretboardState board; // six strings, 22 frets
    PickFlags picks{};
    // picks is indexed as [slot - 1][fret], and with nothing picked the list is empty.
    EXPECT_EQ(pickedPositionNotes(model, picks, board), std::vector<int>{});
    picks[1][5] = true; // slot 2 (B string), fret 5: E5
    picks[1][0] = true; // B4
    picks[4][3] = true; // slot 5 (A string), fret 3: C4
    picks[4][7] = true; // E4
    picks[6][2] = true; // slot 7 is not shown on a six-string board
    // Lower strings come first and frets rise within a string, so the A string's 48 and 52 precede
    // the B string's 59 and 64; the pick on slot 7 is dropped because the board doesn't show that
    // string.
    EXPECT_EQ(pickedPositionNotes(model, picks, board), (std::vector<int>{48, 52, 59, 64}));
}

TEST(PlaybackNotes, RotationAndPickedNoteOrder)
{
    struct Case {
        std::string_view notes;
        std::string_view root;
        std::string_view rotated;
    };
    // rotateToRoot starts the list at the root, matching either spelling of a pitch and writing
    // the root as given, so bE comes out as #D. With a repeated root it starts at the last
    // occurrence, and a root not in the list leaves the order unchanged.
    for (const Case& c : {Case{"C,E,G", "E", "E,G,C"}, Case{"C,bE,G", "#D", "#D,G,C"}, Case{"C,E,G", "A", "C,E,G"},
                          Case{"C,E,C,G", "C", "C,G,C,E"}, Case{"", "C", ""}})
        EXPECT_EQ(noteListText(rotateToRoot(parseNoteList(c.notes), c.root)), c.rotated) << c.notes;
    // Both spellings of one pitch class merge into a single entry, here #D, and the rest follow
    // the root upward by pitch class: A, C, #D, G.
    EXPECT_EQ(noteListText(normalisePickedNotes({"G", "bE", "C", "#D", "A"}, "A")), "A,C,#D,G");
    EXPECT_EQ(normalisePickedNotes({}, "C"), NoteList{});
    // The key replaces the cell's root prefix with T, and a flat root comes back in its sharp
    // spelling.
    EXPECT_EQ(cellChord("Dm7", "D").key, "Tm7");
    EXPECT_EQ(cellChord("bEmaj7", "bE").key, "Tmaj7");
    EXPECT_EQ(cellChord("bEmaj7", "bE").root, "#D");
}

// What every play of the window starts from before any setting is changed.
sound::PlayerSettings windowBase(std::uint32_t noteTicks = 50)
{
    sound::PlayerSettings s;
    s.instrument = 24;
    s.duration = noteTicks;
    return s;
}

// The settings the window set on its player for the old note string.
sound::PlayerSettings oldSettings(std::uint32_t duration, bool sustain = false, int instrument = 24)
{
    // Unlike windowBase, duration is the value the old string was played with, which for runs and
    // picks is the note interval rather than 50.
    sound::PlayerSettings s;
    s.instrument = instrument;
    s.duration = duration;
    s.sustain = sustain;
    return s;
}

// One case: a factory for the request the new code makes, the old note string and player settings
// it must match, and a name for SCOPED_TRACE. The request is a function so it is built inside the
// loop, under that trace.
struct OldPlay {
    std::string label;
    std::function<PlayRequest()> request;
    std::string_view oldString;
    sound::PlayerSettings old;
    // `fretlore sound` prints it, so the text must stay as it was too.
    bool printed;
};

// Every run case shares this path: parse the note list, build the run, and wrap it with the
// window's base settings at an interval of 20 unless one is given.
PlayRequest runOf(std::string_view notes, int octaves, PlayPattern pattern, int interval = 20)
{
    return runRequest(runNotes(parseNoteList(notes), octaves, pattern), interval, windowBase());
}

std::vector<OldPlay> oldPlays()
{
    const FretboardModel model;
    using P = PlayPattern;
    // In each old string the number after the first note equals the interval the request was
    // given: 7 or 0 for strums, 20 or 35 for runs. A strum of a single string still carries its
    // interval.
    std::vector<OldPlay> plays = {
        {"strum", [=] { return strumRequest(notesOf("0 2 2 1 0 0"), 7, windowBase()); }, "E3,7,B3,E4,G#4,B4,E5,",
         oldSettings(100, true), true},
        {"strum together", [=] { return strumRequest(notesOf("x 3 2 0 1 0"), 0, windowBase()); }, "C4,0,E4,G4,C5,E5,",
         oldSettings(100, true), true},
        {"strum of one string", [=] { return strumRequest(notesOf("x x x x x 0"), 7, windowBase()); }, "E5,7,",
         oldSettings(100, true), true},
        {"arpeggio up-down", [] { return runOf("C,E,G", 3, P::UpDown); },
         "C4,20,E4,G4,C5,E5,G5,C6,E6,G6,C7,G6,E6,C6,G5,E5,C5,G4,E4,C4;150", oldSettings(20), true},
        {"arpeggio down-up", [] { return runOf("C,E,G", 2, P::DownUp); },
         "C6,20,G5,E5,C5,G4,E4,C4,E4,G4,C5,E5,G5,C6;150", oldSettings(20), true},
        {"any spelling", [] { return runOf("E,#F,#G,A,B,bD,#D", 1, P::Up, 35); }, "E3,35,F#3,G#3,A3,B3,C#4,D#4;150",
         oldSettings(35), true},
        {"a repeated pitch class rises", [] { return runOf("A,A", 1, P::Up); }, "A3,20,A4;150", oldSettings(20), true},
        {"a lone note starts one interval late", [] { return runOf("G", 1, P::Up); }, "20,G3;150", oldSettings(20),
         true},
        {"a lone note there and back", [] { return runOf("G", 2, P::DownUp); }, "G5,20,G4,G3,G4,G5;150",
         oldSettings(20), true},
        {"pad", [=] { return padRequest(notesOf("x 3 2 0 1 0"), 0, windowBase()); }, "i89,C4,E4,G4,C5,E5;20000",
         oldSettings(50, true), true},
        // The pad's notes but the last keep the length of the play before.
        {"pad after a strum", [=] { return padRequest(notesOf("x 3 2 0 1 0"), 13, windowBase(100)); },
         "i99,C4,E4,G4,C5,E5;20000", oldSettings(100, true), true},
        {"picks",
         [=] {
             return pickedRequest({48, 52, 59, 64}, 20, windowBase());
         },
         "C4,20,E4,B4,E5;50", oldSettings(20), false},
        {"picks slowly",
         [=] {
             return pickedRequest({48, 52, 59, 64}, 40, windowBase());
         },
         "C4,40,E4,B4,E5;40", oldSettings(40), false},
        {"one pick", [=] { return pickedRequest({86}, 30, windowBase()); }, "D7,30;30", oldSettings(30), false},
        {"one quick pick", [=] { return pickedRequest({86}, 20, windowBase()); }, "D7,20;50", oldSettings(20), false},
    };
    // dm changes only the octave count, while ebMaj7 changes pad, instrument, octave count,
    // pattern and interval, so preview defaults and changed settings are both compared.
    ScalePreview dm;
    dm.octaves = 1;
    ScalePreview ebMaj7;
    ebMaj7.padIndex = 3;
    ebMaj7.instrument = 40;
    ebMaj7.octaves = 2;
    ebMaj7.pattern = P::Down;
    ebMaj7.noteIntervalTicks = 35;
    ScalePreview lone;
    lone.octaves = 1;
    lone.pattern = P::Up;
    // Builds a deferred Scale to Chords request: previewNotes picks the notes from the cell's
    // chord, its heading root and the scale, and previewRequest joins them with the preview's
    // settings. model is captured by value, so the returned closures stay valid after oldPlays
    // returns.
    const auto preview = [model](std::string_view cell, std::string_view heading, std::string_view scale,
                                 const ScalePreview& p) {
        return [=] {
            return previewRequest(previewNotes(model, cell, heading, parseNoteList(scale), p), p, windowBase());
        };
    };
    plays.push_back({"Scale to Chords", preview("Dm", "D", "C,D,E,F,G,A,B", dm),
                     "i89,D4,A4,D5,F5;40,50;I24,D4,20,E4,F4,G4,A4,B4,C5,D5,C5,B4,A4,G4,F4,E4,D4;150",
                     oldSettings(20, true), false});
    plays.push_back({"Scale to Chords down", preview("bEmaj7", "bE", "bB,C,D,bE,F,G,A", ebMaj7),
                     "i50,D#4,D5,G5,A#5;40,50;I40,D#6,35,D6,C6,A#5,A5,G5,F5,D#5,D5,C5,A#4,A4,G4,F4,D#4;150",
                     oldSettings(35, true), false});
    // No voicing for the cell: only the scale sounds, from half a second on.
    plays.push_back({"Scale to Chords without a chord", preview("G", "G", "G", lone), ",50;I24,20,G3;150",
                     oldSettings(20, true), false});

    // The scale in every octave count and pattern.
    const std::string_view scaleRuns[3][4] = {
        {"E3,20,G3,A3,B3,D4;150", "E4,20,D4,B3,A3,G3,E3;150", "E3,20,G3,A3,B3,D4,E4,D4,B3,A3,G3,E3;150",
         "E4,20,D4,B3,A3,G3,E3,G3,A3,B3,D4,E4;150"},
        {"E3,20,G3,A3,B3,D4,E4,G4,A4,B4,D5;150", "E5,20,D5,B4,A4,G4,E4,D4,B3,A3,G3,E3;150",
         "E3,20,G3,A3,B3,D4,E4,G4,A4,B4,D5,E5,D5,B4,A4,G4,E4,D4,B3,A3,G3,E3;150",
         "E5,20,D5,B4,A4,G4,E4,D4,B3,A3,G3,E3,G3,A3,B3,D4,E4,G4,A4,B4,D5,E5;150"},
        {"E3,20,G3,A3,B3,D4,E4,G4,A4,B4,D5,E5,G5,A5,B5,D6;150",
         "E6,20,D6,B5,A5,G5,E5,D5,B4,A4,G4,E4,D4,B3,A3,G3,E3;150",
         "E3,20,G3,A3,B3,D4,E4,G4,A4,B4,D5,E5,G5,A5,B5,D6,E6,D6,B5,A5,G5,E5,D5,B4,A4,G4,E4,D4,B3,A3,G3,E3;150",
         "E6,20,D6,B5,A5,G5,E5,D5,B4,A4,G4,E4,D4,B3,A3,G3,E3,G3,A3,B3,D4,E4,G4,A4,B4,D5,E5,G5,A5,B5,D6,E6;150"},
    };
    // Twelve cases, one per octave count 1 to 3 and pattern index 0 to 3. The index both names the
    // case through kPlayPatternNames and picks the column of scaleRuns, whose columns rise, fall,
    // rise then fall, and fall then rise.
    for (int octaves = 1; octaves <= 3; ++octaves)
        for (int pattern = 0; pattern < 4; ++pattern)
            plays.push_back({"scale " + std::to_string(octaves) + " " +
                                 std::string(kPlayPatternNames[static_cast<std::size_t>(pattern)]),
                             [=] { return runOf("E,G,A,B,D", octaves, static_cast<PlayPattern>(pattern)); },
                             scaleRuns[octaves - 1][pattern], oldSettings(20), true});
    return plays;
}

TEST(PlaybackRequests, SoundExactlyAsTheOldNoteStrings)
{
    for (const OldPlay& play : oldPlays()) {
        SCOPED_TRACE(play.label);
        // Each play is compared at several depths: parsed note events, the chord, the stream
        // buildStream makes from each, and the sustain flag.
        const PlayRequest request = play.request();
        const sound::ParsedNotes events = sound::phraseEvents(request.phrase, request.settings);
        const sound::ParsedNotes old = sound::parseNoteString(play.oldString, play.old);
        // Two empty parses would compare equal and pass, so an old string that parses to nothing
        // stops the test at once.
        ASSERT_FALSE(old.events.empty());
        EXPECT_EQ(events.events, old.events);
        EXPECT_EQ(events.chord, old.chord);
        EXPECT_EQ(sound::buildStream(events, request.settings), sound::buildStream(old, play.old));
        EXPECT_EQ(request.settings.sustain, play.old.sustain);
        if (play.printed) {
            // Here noteString must reproduce the old text character for character.
            EXPECT_EQ(sound::noteString(request.phrase), play.oldString);
        }
    }
}

TEST(PlaybackRequests, ThePadRepeatsAndNothingIsMadeOfNoNotes)
{
    // Pad requests set loops to 0, strums set it to 1.
    EXPECT_EQ(padRequest({40}, 0, windowBase()).settings.loops, 0u);
    EXPECT_EQ(strumRequest({40}, 7, windowBase()).settings.loops, 1u);
    // For each of the four request kinds, no notes means an empty phrase.
    for (const PlayRequest& empty : {strumRequest({}, 7, windowBase()), runRequest({}, 20, windowBase()),
                                     pickedRequest({}, 20, windowBase()), padRequest({}, 0, windowBase())})
        EXPECT_TRUE(empty.phrase.empty());
    // The pad list is read only for a pad that sounds.
    EXPECT_TRUE(padRequest({}, 14, windowBase()).phrase.empty());
    // Pad index 13 is accepted above, and 14 throws once there are notes to sound, while the same
    // index with no notes returned an empty phrase.
    EXPECT_THROW(padRequest({40}, 14, windowBase()), std::out_of_range);
}

} // namespace
} // namespace fretlore

// The note strings that the play, synth pad and Scale to Chords sounds hand the player.

#include "chords/playback.h"

#include "fretboard/model.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace fretlore {
namespace {

std::size_t countNotes(const std::string& s)
{
    return static_cast<std::size_t>(std::count(s.begin(), s.end(), ',')) + 1;
}

TEST(PlaybackStrings, ChordStrumAndPadOfVoicings)
{
    const FretboardModel model; // standard tuning
    struct Case {
        std::string_view voicing;
        std::string_view chord;
        std::string_view strum;
        std::string_view pad;
    };
    const Case cases[] = {
        {"0 2 2 1 0 0", "E3,B3,E4,G#4,B4,E5,", "E3,7,B3,E4,G#4,B4,E5,", "i89,E3,B3,E4,G#4,B4,E5;20000"},
        {"x 3 2 0 1 0", "C4,E4,G4,C5,E5,", "C4,7,E4,G4,C5,E5,", "i89,C4,E4,G4,C5,E5;20000"},
        {"x x x x x 0", "E5,", "E5,7,", "i89,E5;20000"},
        {"x,x,x,x,x,x", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.voicing));
        const std::string chord = chordString(model, Voicing::parse(c.voicing));
        EXPECT_EQ(chord, c.chord);
        EXPECT_EQ(strumString(chord, chordIntervalTicks(143)), c.strum);
        EXPECT_EQ(padString(model, Voicing::parse(c.voicing), 0), c.pad);
    }
    // Chord interval slider at the right end: every string starts together.
    EXPECT_EQ(strumString("E3,B3,", chordIntervalTicks(150)), "E3,0,B3,");
    EXPECT_EQ(padString(model, Voicing::parse("0 2 2 1 0 0"), 13), "i99,E3,B3,E4,G#4,B4,E5;20000");
}

TEST(PlaybackStrings, PositionNotesFollowTheTuning)
{
    FretboardModel model;
    EXPECT_EQ(positionNoteText(model, 6, 0), "E3");
    EXPECT_EQ(positionNoteText(model, 1, 0), "E5");
    EXPECT_EQ(positionNoteText(model, 5, 4), "C#4");
    // Slot 7 is absent in standard tuning but is the low B of the reference tuning.
    EXPECT_EQ(positionNoteText(model, 7, 0), "");
    EXPECT_EQ(positionNoteText(model, 7, 0, TuningTable::Reference), "B2");
    model.setTuning(Tuning::parse("E,B,G,D,A,D,x"));
    EXPECT_EQ(chordString(model, Voicing::parse("0 x x x x x")), "D3,");
    EXPECT_EQ(chordString(model, Voicing::parse("0 x x x x x"), TuningTable::Reference), "E3,");
    EXPECT_THROW(chordString(model, Voicing::parse("0 0 0 0 0 0 0 0")), std::out_of_range);
}

TEST(PlaybackStrings, SequencesInEachPattern)
{
    struct Case {
        std::string_view notes;
        int octaves;
        PlayPattern pattern;
        std::string_view expected;
    };
    const Case cases[] = {
        {"C,D,E,F,G,A,B", 1, PlayPattern::UpDown, "C4,D4,E4,F4,G4,A4,B4,C5,B4,A4,G4,F4,E4,D4,C4"},
        {"C,D,E,F,G,A,B", 1, PlayPattern::Up, "C4,D4,E4,F4,G4,A4,B4"},
        {"C,D,E,F,G,A,B", 1, PlayPattern::Down, "C5,B4,A4,G4,F4,E4,D4,C4"},
        {"C,D,E,F,G,A,B", 1, PlayPattern::DownUp, "C5,B4,A4,G4,F4,E4,D4,C4,D4,E4,F4,G4,A4,B4,C5"},
        // Starts at E3, reaches C#4 at its sixth note; any spelling in, sharp letter-first out.
        {"E,#F,#G,A,B,bD,#D", 1, PlayPattern::Up, "E3,F#3,G#3,A3,B3,C#4,D#4"},
        {"C,E,G", 2, PlayPattern::Up, "C4,E4,G4,C5,E5,G5"},
        // A repeated pitch class always rises an octave.
        {"A,A", 1, PlayPattern::Up, "A3,A4"},
        {"G", 1, PlayPattern::Up, "G3"},
        {"", 3, PlayPattern::UpDown, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.notes));
        EXPECT_EQ(sequenceNotes(c.notes, c.octaves, c.pattern), c.expected);
    }
    EXPECT_THROW(sequenceNotes("C,H", 1, PlayPattern::Up), std::out_of_range);
    EXPECT_THROW(sequenceNotes("C", 4, PlayPattern::Up), std::out_of_range);
}

TEST(PlaybackStrings, ThreeOctavesOfASevenNoteScale)
{
    const std::string upDown = sequenceNotes("C,D,E,F,G,A,B", 3, PlayPattern::UpDown);
    EXPECT_EQ(countNotes(upDown), 43u); // 22 up, 21 down
    EXPECT_TRUE(upDown.starts_with("C4,") && upDown.ends_with(",C4"));
    EXPECT_NE(upDown.find(",B6,C7,B6,"), std::string::npos);
    EXPECT_EQ(countNotes(sequenceNotes("C,D,E,F,G,A,B", 3, PlayPattern::Up)), 21u);
}

TEST(PlaybackStrings, SequencePlayStrings)
{
    EXPECT_EQ(sequenceString("C4,D4,C5", noteIntervalTicks(140)), "C4,20,D4,C5;150");
    // A lone note: the interval goes in front, so it starts one interval late.
    EXPECT_EQ(sequenceString("G3", 20), "20,G3;150");
    EXPECT_EQ(sequenceString("", 20), "");
}

TEST(PlaybackStrings, PickedPositionsLowerStringFirst)
{
    const FretboardModel model;
    FretboardState board; // six strings, 22 frets
    PickFlags picks{};
    EXPECT_EQ(pickedPositionsString(model, picks, board, 20), "");

    picks[1][5] = true; // slot 2 (B string), fret 5: E5
    picks[1][0] = true; // B4
    picks[4][3] = true; // slot 5 (A string), fret 3: C4
    picks[4][7] = true; // E4
    picks[6][2] = true; // slot 7 is not shown on a six-string board
    EXPECT_EQ(pickedPositionsString(model, picks, board, 20), "C4,20,E4,B4,E5;50");
    EXPECT_EQ(pickedPositionsString(model, picks, board, 40), "C4,40,E4,B4,E5;40");

    PickFlags one{};
    one[0][22] = true; // the highest fret counts
    EXPECT_EQ(pickedPositionsString(model, one, board, 30), "D7,30;30");
}

TEST(PlaybackStrings, RotationAndPickedNoteOrder)
{
    EXPECT_EQ(rotateToRoot("C,E,G", "E"), "E,G,C,");
    EXPECT_EQ(rotateToRoot("C,bE,G", "#D"), "#D,G,C,");
    EXPECT_EQ(rotateToRoot("C,E,G", "A"), "C,E,G,");
    EXPECT_EQ(rotateToRoot("C,E,C,G", "C"), "C,G,C,E,");
    EXPECT_EQ(normalisePickedNotes({"G", "bE", "C", "#D", "A"}, "A"), "A,C,#D,G,");
    EXPECT_EQ(normalisePickedNotes({}, "C"), "");
}

TEST(PlaybackStrings, ScaleToChordsPreview)
{
    const FretboardModel model;
    EXPECT_EQ(cellChord("Dm7", "D").key, "Tm7");
    EXPECT_EQ(cellChord("bEmaj7", "bE").key, "Tmaj7");
    EXPECT_EQ(cellChord("bEmaj7", "bE").root, "#D");

    ScalePreview preview;
    preview.octaves = 1;
    const std::string s = scaleToChordsString(model, "Dm", "D", "C,D,E,F,G,A,B", preview);
    // The pad of the chord, held 40 ticks, the instrument back at tick 50, then the scale from D.
    EXPECT_TRUE(s.starts_with("i89,")) << s;
    EXPECT_NE(s.find(";40,50;I24,D4,20,E4,F4,G4,A4,B4,C5,D5,C5,"), std::string::npos) << s;
    EXPECT_TRUE(s.ends_with(",D4;150")) << s;
    EXPECT_EQ(s.find("20000"), std::string::npos);
}

} // namespace
} // namespace fretlore

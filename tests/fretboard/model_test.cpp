/*
 * Tests for FretboardModel, which maps a tuning to the note and octave at each slot and fret. They
 * cover standard-tuning lookups and their range limits, independence from how the tuning's notes
 * are spelled, and octave tables for seven-string and alternative tunings. They also cover capo
 * behaviour, the crossesC helper, turning voicings into notes, and the rejection of bad tunings
 * without any change to the current tables.
 */
#include "fretboard/model.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace fretlore {
namespace {

std::string octaveRow(const FretboardModel& model, int slot)
{
    std::string row;
    // One digit per fret works because each octave in these tables stays below 10.
    for (int f = 0; f < kOctaveFrets; ++f)
        row += static_cast<char>('0' + model.octaveAt(slot, f));
    return row;
}

TEST(FretboardModel, StandardTuningNotes)
{
    const FretboardModel model;
    EXPECT_EQ(model.tuning().text(), "E,B,G,D,A,E,x");
    EXPECT_EQ(model.noteAt(1, 0), "E");
    // Sharps are the default spelling, and slot 6 open E plus 8 semitones gives C.
    EXPECT_EQ(model.noteAt(6, 8), "C");
    EXPECT_EQ(model.noteAt(5, 1, Spelling::Flat), "bB");
    EXPECT_EQ(model.noteAt(5, 1, Spelling::Sharp), "#A");
    EXPECT_EQ(model.noteAt(7, 5), "x");
    EXPECT_EQ(model.noteAt(1, 47), "#D");
    for (int slot = 1; slot <= 7; ++slot)
        EXPECT_EQ(model.noteAt(slot, 48), "x");
    EXPECT_THROW(model.noteAt(1, 49), std::out_of_range);
    EXPECT_THROW(model.noteAt(0, 0), std::out_of_range);
    EXPECT_THROW(model.noteAt(8, 0), std::out_of_range);
    EXPECT_THROW(model.octaveAt(1, 25), std::out_of_range);
}

TEST(FretboardModel, SpellingOfTheTuningEntryDoesNotMatter)
{
    FretboardModel a, b;
    a.setTuning(Tuning::parse("bE,bB,bG,bD,bA,bE,x"));
    b.setTuning(Tuning::parse("#D,#A,#F,#C,#G,#D,x"));
    for (int slot = 1; slot <= 6; ++slot)
        for (int fret = 0; fret <= 48; ++fret) {
            // Every fret 0..48 is compared in both the default and the flat spelling.
            EXPECT_EQ(a.noteAt(slot, fret), b.noteAt(slot, fret));
            EXPECT_EQ(a.noteAt(slot, fret, Spelling::Flat), b.noteAt(slot, fret, Spelling::Flat));
        }
}

TEST(FretboardModel, OctaveTableOfSevenStringStandard)
{
    FretboardModel model;
    model.setTuning(Tuning::parse("E,B,G,D,A,E,B"));
    const char* expected[] = {
        "3333333344444444444455555", "2333333333333444444444444", "2222233333333333344444444",
        "2222222222333333333333444", "1112222222222223333333333", "1111111122222222222233333",
        "0111111111111222222222222",
    };
    for (int slot = 1; slot <= 7; ++slot)
        EXPECT_EQ(octaveRow(model, slot), expected[slot - 1]) << "slot " << slot;
    EXPECT_EQ(model.referenceOctaveTable(), model.octaveTable());
}

TEST(FretboardModel, OpenOctavesOfAlternativeTunings)
{
    struct Case {
        const char* tuning;
        std::array<int, 6> open;
    }; // slots 1..6
    const Case cases[] = {
        {"E,C,G,C,G,C,x", {4, 4, 3, 3, 2, 2}}, // open C: a slot-6 C starts in octave 2
        {"E,B,G,D,A,D,x", {3, 2, 2, 2, 1, 1}}, // drop D
        {"x,x,G,D,A,E,x", {2, 2, 2, 2, 1, 1}}, // bass: absent slots copy their neighbour
    };
    for (const auto& c : cases) {
        FretboardModel model;
        model.setTuning(Tuning::parse(c.tuning));
        for (int slot = 1; slot <= 6; ++slot)
            EXPECT_EQ(model.octaveAt(slot, 0), c.open[static_cast<std::size_t>(slot - 1)])
                << c.tuning << " slot " << slot;
    }
}

TEST(FretboardModel, UnderACapoEveryFretSoundsTheCapo)
{
    Tuning tuning = Tuning::parse("E,B,G,D,A,D,x");
    tuning.setCapo(2);
    FretboardModel model;
    model.setTuning(tuning);
    for (int fret : {0, 1, 2}) {
        // Frets 0 to 2 all sound fret 2: slot 6's D becomes E, and slot 1's E becomes the note
        // above F, spelled bG here.
        EXPECT_EQ(model.noteAt(6, fret), "E") << fret;
        EXPECT_EQ(model.noteAt(1, fret, Spelling::Flat), "bG") << fret;
        EXPECT_EQ(model.octaveAt(6, fret), model.octaveAt(6, 2)) << fret;
    }
    EXPECT_EQ(model.noteAt(6, 3), "F");
    // Both open strings sound the capo: slot 1 gives #F and slot 6 gives E, listed slot 1 first.
    EXPECT_EQ(model.voicingNotes(Voicing::parse("0 x x x x 0")), (TextList{"#F", "E"}));
    EXPECT_THROW(tuning.setCapo(13), std::out_of_range);
    // The capo must be 0..12, and a rejected value leaves the previous capo of 2 in place.
    EXPECT_THROW(tuning.setCapo(-1), std::out_of_range);
    EXPECT_EQ(tuning.capo(), 2);
}

TEST(CrossesC, HalfOpenIntervalUpwards)
{
    EXPECT_FALSE(crossesC("E", "A"));
    // The test counts upwards from the first note and includes the second note but not the first:
    // G to C crosses, while C to G does not. Either note given as x never crosses.
    EXPECT_TRUE(crossesC("G", "C"));
    EXPECT_TRUE(crossesC("B", "E"));
    EXPECT_FALSE(crossesC("C", "G"));
    EXPECT_TRUE(crossesC("bB", "#C"));
    EXPECT_FALSE(crossesC("x", "C"));
    EXPECT_FALSE(crossesC("G", "x"));
}

TEST(FretboardModel, VoicingNotesSlotOneFirst)
{
    const FretboardModel model;
    // The last entry belongs to slot 1, so x 3 2 0 1 0 gives E, B+1=C, G, D+2=E and A+3=C. Spaces
    // and commas both separate entries, and x entries are left out of the result.
    EXPECT_EQ(model.voicingNotes(Voicing::parse("x 3 2 0 1 0 ")), (TextList{"E", "C", "G", "E", "C"}));
    EXPECT_EQ(model.voicingNotes(Voicing::parse("x,3,2,0,1,0")), (TextList{"E", "C", "G", "E", "C"}));
    EXPECT_EQ(model.voicingNotes(Voicing::parse("x,x,x,x,x,x,x,")), TextList{});
    EXPECT_THROW(model.voicingNotes(Voicing::parse("49")), std::out_of_range);
    // A single entry 49 lands on slot 1 beyond the last fret, and eight entries exceed the seven
    // slots, so both throw.
    EXPECT_THROW(model.voicingNotes(Voicing::parse("0 0 0 0 0 0 0 0")), std::out_of_range);
}

TEST(FretboardModel, BadTuningThrowsAndKeepsTables)
{
    FretboardModel model;
    // H is not a note name and six entries are too few, so both tunings throw. The checks after
    // them confirm that the standard tuning and its notes stay in place.
    EXPECT_THROW(model.setTuning(Tuning::parse("E,B,G,D,A,H,x")), std::out_of_range);
    EXPECT_THROW(model.setTuning(Tuning::parse("E,B,G,D,A,E")), std::out_of_range);
    EXPECT_EQ(model.tuning().text(), "E,B,G,D,A,E,x");
    EXPECT_EQ(model.noteAt(6, 0), "E");
}

} // namespace
} // namespace fretlore

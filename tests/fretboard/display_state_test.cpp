/*
 * Tests for the fretboard display helpers: hit testing and marker placement over a geometry table,
 * including left-handed mirroring, the fret range, the recorded display item, finder frets, the
 * string mask, picked notes, degree labels, spelling by tuning, keyboard-strip keys and dot-style
 * names. Most tests start from fenderBoard, which fills only five geometry records, so every other
 * position keeps a record of zeros. Each test builds its own state, so the tests do not depend on
 * the order they run in.
 */
#include "fretboard/display_state.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace fretlore {
namespace {

// The telling rows of the right-handed guitar geometry, enough to place and hit these positions.
FretboardState fenderBoard(bool leftHanded = false)
{
    FretboardState board;
    board.leftHanded = leftHanded;
    // Each record is markerX, markerY, hitLeft, hitTop, hitRight, hitBottom. For slot 1 fret 1
    // below, the hit rectangle is 30..84 by 26..38, and the marker corner is at 47,20.
    board.geometry.set(1, 0, {7, 20, 5, 26, 21, 38});
    board.geometry.set(1, 1, {47, 20, 30, 26, 84, 38});
    board.geometry.set(1, 12, {524, 15, 518, 19, 547, 31});
    board.geometry.set(1, 22, {753, 13, 756, 15, 771, 27});
    board.geometry.set(6, 12, {524, 95, 518, 97, 547, 109});
    return board;
}

struct HitCase {
    bool leftHanded;
    int x;
    int y; // board-picture coordinates
    std::optional<Cell> expected;
};

TEST(HitTest, FindsTheRectangleWithExclusiveEdgesAndMirrorsLeftHanded)
{
    // Left-handed cases mirror x through 790: slot 1 fret 1 spans 790-84=706 to 790-30=760, and
    // fret 0 spans 790-21=769 to 790-5=785, which is why 775 hits fret 0.
    const HitCase cases[] = {
        {false, 50, 30, Cell{1, 1}},    {false, 10, 30, Cell{1, 0}},
        {false, 530, 100, Cell{6, 12}}, {false, 30, 30, std::nullopt}, // on the left edge
        {false, 84, 30, std::nullopt},                                 // on the right edge
        {false, 50, 26, std::nullopt},                                 // on the top edge
        {false, 50, 38, std::nullopt},                                 // on the bottom edge
        {false, 200, 60, std::nullopt},                                // a record of zeros is never hit
        {true, 740, 30, Cell{1, 1}},                                   // 706 < 740 < 760
        {true, 50, 30, std::nullopt},   {true, 706, 30, std::nullopt},
        {true, 760, 30, std::nullopt},  {true, 775, 30, Cell{1, 0}},
    };
    for (const auto& c : cases) {
        const auto hit = hitTest(fenderBoard(c.leftHanded), c.x, c.y);
        EXPECT_EQ(hit, c.expected) << "left " << c.leftHanded << " at " << c.x << "," << c.y;
    }
}

TEST(HitTest, LastHitWinsAndSlotsOutsideTheInstrumentDoNotCount)
{
    FretboardState board = fenderBoard();
    // Two overlapping rectangles: the later one in slot, fret order is the answer.
    board.geometry.set(2, 3, {100, 40, 90, 30, 130, 50});
    // Both rectangles cover x 100..130, so 120 lies in both and the later fret 4 wins, while 95
    // lies only in fret 3's span of 90..130.
    board.geometry.set(2, 4, {110, 40, 100, 30, 140, 50});
    EXPECT_EQ(hitTest(board, 120, 40), (Cell{2, 4}));
    EXPECT_EQ(hitTest(board, 95, 40), (Cell{2, 3}));

    // Slot 7 filled along the bottom edge but the instrument stops at slot 6.
    board.geometry.set(7, 5, {200, 110, 190, 112, 230, 125});
    // With lastSlot at its default, slot 7 is skipped even though its record would contain the
    // point.
    EXPECT_EQ(hitTest(board, 210, 118), std::nullopt);
    board.lastSlot = 7;
    EXPECT_EQ(hitTest(board, 210, 118), (Cell{7, 5}));

    // A bass: slots 1 and 2 have rectangles but no strings.
    board.firstSlot = 3;
    // Raising firstSlot to 3 excludes slot 1, so a point inside its rectangle is no longer a hit.
    EXPECT_EQ(hitTest(board, 50, 30), std::nullopt);
}

TEST(Geometry, MarkersAndFretNumbersInViewCoordinates)
{
    // The expected view point is markerX with markerY plus 30: 20+30=50 here and 95+30=125 for
    // slot 6. Left-handed, x becomes 790-47-20=723.
    EXPECT_EQ(markerPoint(fenderBoard(false), 1, 1), (ViewPoint{47, 50}));
    EXPECT_EQ(markerPoint(fenderBoard(true), 1, 1), (ViewPoint{723, 50}));
    EXPECT_EQ(markerPoint(fenderBoard(false), 6, 12), (ViewPoint{524, 125}));
    // A position the picture does not have lands at the left edge (right edge left-handed).
    EXPECT_EQ(markerPoint(fenderBoard(false), 3, 40), (ViewPoint{0, 30}));
    // The zero record gives 0,0+30 right-handed and 790-0-20=770 left-handed.
    EXPECT_EQ(markerPoint(fenderBoard(true), 3, 40), (ViewPoint{770, 30}));

    EXPECT_EQ(fretNumberPoint(fenderBoard(false), 0), (ViewPoint{8, 38}));
    // For fret 0 the midpoint of hitLeft 5 and hitRight 21 is 13, and the left-handed x is
    // 785-13=772. The y of 38 equals slot 1's hitBottom.
    EXPECT_EQ(fretNumberPoint(fenderBoard(true), 0), (ViewPoint{772, 38}));
    EXPECT_EQ(fretNumberPoint(fenderBoard(false), 12), (ViewPoint{527, 31}));

    // Slot 8 and fret 51 lie outside the table of slots 1..7 and frets 0..50, so markerPoint
    // throws rather than returning the edge point.
    EXPECT_THROW(markerPoint(fenderBoard(), 8, 0), std::out_of_range);
    EXPECT_THROW(markerPoint(fenderBoard(), 1, 51), std::out_of_range);
}

TEST(FretRange, IsOrderedAndEqualFretsLeaveItUnchanged)
{
    DisplayState d;
    // Ends given in reverse order are stored smallest first, and a pair of equal frets is ignored
    // rather than collapsing the range.
    setFretRange(d, 7, 3);
    EXPECT_EQ(d.rangeStart, 3);
    EXPECT_EQ(d.rangeEnd, 7);
    setFretRange(d, 5, 5);
    EXPECT_EQ(d.rangeStart, 3);
    EXPECT_EQ(d.rangeEnd, 7);
    setFretRange(d, 0, 12);
    EXPECT_EQ(d.rangeStart, 0);
    EXPECT_EQ(d.rangeEnd, 12);
}

TEST(RecordDisplay, StartsOnTheSilentVoicing)
{
    DisplayState d;
    EXPECT_EQ(d.mode, DisplayMode::Chord);
    EXPECT_EQ(shownVoicing(d), kEmptyDisplayItem);
    EXPECT_TRUE(shownVoicing(d).silent());
    // Each accessor is tied to the mode: in Chord mode shownNotes throws, and after recording a
    // Scales item shownVoicing throws.
    EXPECT_THROW(shownNotes(d), std::invalid_argument);
    recordDisplay(d, DisplayMode::Scales, parseNoteList("C,D,E"));
    EXPECT_EQ(displayItemText(d), "C,D,E");
    EXPECT_THROW(shownVoicing(d), std::invalid_argument);
}

TEST(FinderFrets, ListSlotsSevenDownToOne)
{
    FinderPicks d;
    EXPECT_EQ(finderVoicing(d).fretList(), "x,x,x,x,x,x,x,");
    d.finderFrets = {0, 1, 0, 2, 3, -1, -1};
    // finderFrets index 0 is slot 1. The list runs from slot 7 down to slot 1, writes -1 as x and
    // ends every entry with a comma.
    EXPECT_EQ(finderVoicing(d).fretList(), "x,x,3,2,0,1,0,");
    d.finderFrets[6] = 12;
    EXPECT_EQ(finderVoicing(d).fretList(), "12,x,3,2,0,1,0,");
}

TEST(StringMask, TogglesAndMapsBassSlots)
{
    DisplayState d;
    toggleMaskPosition(d, 5);
    // Positions count from 1 at the left of the seven-character mask, so toggling position 5 flips
    // the fifth character, and a second toggle restores it.
    EXPECT_EQ(d.stringMask, "1111011");
    toggleMaskPosition(d, 5);
    EXPECT_EQ(d.stringMask, "1111111");
    EXPECT_THROW(toggleMaskPosition(d, 0), std::out_of_range);
    EXPECT_THROW(toggleMaskPosition(d, 8), std::out_of_range);

    // The first argument matches the type indices in the fretboard type table: types 6 and 7 are
    // basses whose first slot is 3, so their slots shift down by two, while guitar types keep the
    // slot number.
    EXPECT_EQ(maskPositionOfSlot(0, 3), 3);
    EXPECT_EQ(maskPositionOfSlot(6, 3), 1);
    EXPECT_EQ(maskPositionOfSlot(7, 7), 5);
    EXPECT_EQ(maskPositionOfSlot(8, 7), 7);

    toggleMaskPosition(d, 1);
    EXPECT_FALSE(slotEnabledByMask(d, 0, 1));
    EXPECT_TRUE(slotEnabledByMask(d, 0, 3));
    EXPECT_FALSE(slotEnabledByMask(d, 6, 3)); // the bass's G string is its string 1
}

TEST(Picks, PickedNotesAreFlatSortedAndUnique)
{
    FretboardModel model; // standard tuning
    FinderPicks d;
    // The first index is the slot minus one and the second is the fret. Slot 5 fret 1 is A plus
    // one semitone and slot 3 fret 1 is G plus one, both stored with flat spellings, and the two
    // open E strings collapse into one entry.
    d.pickFlags[0][0] = true; // E
    d.pickFlags[5][0] = true; // E
    d.pickFlags[4][1] = true; // #A / bB
    d.pickFlags[2][1] = true; // #G / bA
    rebuildPickedNotes(d, model);
    EXPECT_EQ(d.pickedNotes, (TextList{"bA", "bB", "E"}));

    clearPicks(d);
    EXPECT_TRUE(d.pickedNotes.empty());
    for (const auto& row : d.pickFlags)
        for (bool flag : row)
            EXPECT_FALSE(flag);
}

TEST(Labels, DrawnNotesAreMeasuredFromTheRoot)
{
    // The root pair comes first, followed by each drawn note's degree, so a drawn C repeats the
    // "1" pair. A root missing from the list is still added, and an empty list yields only the
    // root.
    EXPECT_EQ(labelDrawnNotes("C,E,G", "C"), (DegreeLabelSet{{"1", "C"}, {"3", "E"}, {"5", "G"}, {"1", "C"}}));
    EXPECT_EQ(labelDrawnNotes("E,G", "C"), (DegreeLabelSet{{"1", "C"}, {"3", "E"}, {"5", "G"}}));
    EXPECT_EQ(labelDrawnNotes("", "A"), (DegreeLabelSet{{"1", "A"}}));
}

TEST(Labels, DegreeOfANoteIsTheFirstPairOfItsPitchClass)
{
    const DegreeLabelSet set = {{"1", "C"}, {"b3", "bE"}, {"5", "G"}, {"1", "C"}, {"#5", "#G"}};
    // Matching is by pitch class, so "#D" finds the "bE" pair and "bA" finds "#G". A note with no
    // pair gives cell 0 and an empty degree.
    EXPECT_EQ(degreeCellOf(set, "C"), 1);
    EXPECT_EQ(degreeCellOf(set, "#D"), 16); // "b3": the second row of the sheet
    EXPECT_EQ(degreeCellOf(set, "bA"), 31); // "#5": the third row
    EXPECT_EQ(degreeCellOf(set, "F"), 0);
    EXPECT_EQ(degreeOf(set, "#D"), "b3");
    EXPECT_EQ(degreeOf(set, "F"), "");
    // A degree without a picture has no cell.
    EXPECT_EQ(degreeCellOf({{"bb7", "A"}}, "A"), 0);
}

TEST(Spelling, OpenStringsAreSpelledAsTheTuningWritesThem)
{
    // A tuning written with sharps gives sharp spellings. Natural and flat tunings both give
    // flats, and "x" passes through unchanged.
    EXPECT_EQ(spellAsTuned(Tuning::parse("E,B,G,D,A,E,x"), "#D"), "bE");
    EXPECT_EQ(spellAsTuned(Tuning::parse("bE,bB,bG,bD,bA,bE,x"), "#D"), "bE");
    EXPECT_EQ(spellAsTuned(Tuning::parse("#D,#A,#F,#C,#G,#D,x"), "bE"), "#D");
    EXPECT_EQ(spellAsTuned(Tuning::parse("E,B,G,D,A,E,x"), "E"), "E");
    EXPECT_EQ(spellAsTuned(Tuning::parse("E,B,G,D,A,E,x"), "x"), "x");
}

TEST(Keys, NotesAndOctavesMapToKeysOfTheStrip)
{
    // The index is twelve times the octave plus the semitone above C, so C3 is 36 and B5 is 71.
    // The strip ends at 71, so C6 and an absent note give -1, and keyLeft rejects 72.
    EXPECT_EQ(keyIndex("C", 0), 0);
    EXPECT_EQ(keyIndex("bB", 0), 10);
    EXPECT_EQ(keyIndex("#A", 0), 10);
    EXPECT_EQ(keyIndex("C", 3), 36);
    EXPECT_EQ(keyIndex("B", 5), 71);
    EXPECT_EQ(keyIndex("C", 6), -1);
    EXPECT_EQ(keyIndex("x", 2), -1);
    EXPECT_EQ(keyLeft(0), 1);
    EXPECT_EQ(keyLeft(11), 114);
    EXPECT_EQ(keyLeft(13), 142);
    EXPECT_THROW(keyLeft(72), std::out_of_range);
}

TEST(DotStyles, NamesAndCycle)
{
    EXPECT_EQ(dotStyleFromName("degrees"), DotStyle::Degrees);
    // Name lookup is case-sensitive, so a capitalised name gives no style. After Degrees the cycle
    // wraps back to Dots.
    EXPECT_EQ(dotStyleFromName("Dots"), std::nullopt);
    EXPECT_EQ(dotStyleName(DotStyle::Notes), "notes");
    EXPECT_EQ(nextDotStyle(DotStyle::Dots), DotStyle::Notes);
    EXPECT_EQ(nextDotStyle(DotStyle::Degrees), DotStyle::Dots);
}

} // namespace
} // namespace fretlore

#include "finders/chord_finder.h"
#include "finders/scale_finder.h"

#include "fretboard/display_state.h"
#include "music/pitch.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

namespace fretlore {
namespace {

// Root lists by string number, the empty ones left out.
std::map<int, TextList> rootLists(const char* voicing, int fretboard = 0, const char* tuning = nullptr)
{
    const FretboardTypeInfo& type = fretboardType(fretboard);
    FretboardModel model;
    model.setTuning(tuning ? Tuning::parse(tuning) : defaultTuning(fretboard));
    const RootLists lists = chordFinderRootLists(finderFretsOf(Voicing::parse(voicing, " ,")), model, type);
    std::map<int, TextList> shown;
    for (std::size_t i = 0; i < lists.size(); ++i)
        if (!lists[i].empty())
            shown[static_cast<int>(i) + 1] = lists[i];
    return shown;
}

TEST(ChordFinder, RootListsOfFingerings)
{
    struct Case {
        const char* voicing;
        int fretboard;
        std::map<int, TextList> lists;
    };
    const Case cases[] = {
        // C major, open: the strings holding C name it; E, G and the unplayed 6th string stay empty.
        {"x 3 2 0 1 0", 0, {{5, {"Cmaj"}}, {2, {"Cmaj"}}}},
        // D, A, D, F: the 3rd string (A) names nothing.
        {"x x 0 2 3 1", 0, {{4, {"Dm"}}, {2, {"Dm"}}, {1, {"Fadd6 (no5th)"}}}},
        // C, F, G on the 5th, 4th and 3rd strings.
        {"x 3 3 0 x x",
         0,
         {{5, {"Cadd4 (no3rd)", "Csus4"}}, {4, {"Fadd2 (no3rd)", "Fadd9 (no3rd)", "Fsus2"}}, {3, {"G7sus4 (no5th)"}}}},
        // One string, or two with the same note, is no chord.
        {"x x x x x 3", 0, {}},
        {"x 3 x x 1 x", 0, {}},
        {"x x x x x x", 0, {}},
        // A four-string bass counts its G string as the 1st; slots 1 and 2 are written "x".
        {"3 2 0 0 x x", 6, {{4, {"Gmaj"}}, {1, {"Gmaj"}}}},
        {"x 3 2 0 x x", 6, {{3, {"Cmaj"}}}},
        // The five-string bass's low B fills "Root on 5th string".
        {"0 2 2 x x x x", 7, {{5, {"B5"}}, {3, {"B5"}}}},
        // A seven-string guitar's low string is the 7th.
        {"1 x 3 2 0 1 0", 8, {{7, {"Cmaj"}}, {5, {"Cmaj"}}, {2, {"Cmaj"}}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rootLists(c.voicing, c.fretboard), c.lists) << c.voicing << " on type " << c.fretboard;
}

TEST(ChordFinder, TuningDecidesTheNotes)
{
    // Drop D: the open 6th string is a D under a D minor shape.
    EXPECT_EQ(rootLists("0 x 0 2 3 1", 0, "E,B,G,D,A,D,x"),
              (std::map<int, TextList>{{6, {"Dm"}}, {4, {"Dm"}}, {2, {"Dm"}}, {1, {"Fadd6 (no5th)"}}}));
}

TEST(ChordFinder, SlotsTheInstrumentLacksAreNotPlayed)
{
    // A fret on slot 1 of a bass (the last token) plays nothing.
    EXPECT_EQ(rootLists("x 3 2 0 x 5", 6), rootLists("x 3 2 0 x x", 6));
    // Nor does a fret on a string the tuning leaves out on a guitar neck.
    EXPECT_EQ(rootLists("2 6 0 3 x 2", 0, "B,G,G,bA,bE,x,x"), rootLists("x 6 0 3 x 2", 0, "B,G,G,bA,bE,x,x"));
}

TEST(ChordFinder, FretsOfAVoicingLine)
{
    EXPECT_EQ(finderFretsOf(Voicing::parse("x 3 2 0 1 0 ", " ,")), (FinderFrets{0, 1, 0, 2, 3, -1, -1}));
    EXPECT_EQ(finderFretsOf(Voicing::parse("1 x 3 2 0 1 0", " ,")), (FinderFrets{0, 1, 0, 2, 3, -1, 1}));
    EXPECT_EQ(finderFretsOf(Voicing::parse("5 7", " ,")), (FinderFrets{7, 5, -1, -1, -1, -1, -1}));
    EXPECT_EQ(finderFretsOf(Voicing::parse("", " ,")), (FinderFrets{-1, -1, -1, -1, -1, -1, -1}));
    EXPECT_THROW(finderFretsOf(Voicing::parse("x 3 2 0 1 0 0 0", " ,")), std::out_of_range);
    EXPECT_THROW(finderFretsOf(Voicing::parse("x 3 2 o 1 0", " ,")), std::invalid_argument);
    EXPECT_THROW(finderFretsOf(Voicing::parse("x -3 2 0 1 0", " ,")), std::invalid_argument);
}

// Columns that hold a scale, by heading.
std::map<std::string, TextList> scales(const TextList& notes)
{
    std::map<std::string, TextList> found;
    for (const ScaleFinderColumn& column : findScales(notes))
        if (!column.scales.empty())
            found[column.heading] = column.scales;
    return found;
}

TEST(ScaleFinder, ScalesUnderTheirRoots)
{
    using Found = std::map<std::string, TextList>;
    EXPECT_EQ(scales({"A", "B", "C", "D", "E", "F", "G"}), (Found{
                                                               {"C", {"Major (Ionian)"}},
                                                               {"D", {"Dorian"}},
                                                               {"E", {"Phrygian"}},
                                                               {"F", {"Lydian"}},
                                                               {"G", {"Mixolydian"}},
                                                               {"A", {"Aeolian (Natural minor)", "Ethiopian"}},
                                                               {"B", {"Locrian"}},
                                                           }));
    EXPECT_EQ(scales({"C", "D", "E", "G", "A"}), (Found{
                                                     {"C", {"Major Pentatonic", "Mongolian"}},
                                                     {"D", {"Egyptian"}},
                                                     {"G", {"Chinese"}},
                                                     {"A", {"minor Pentatonic"}},
                                                 }));
    EXPECT_EQ(scales({"A", "C", "D", "bE", "E", "G"}), (Found{{"A", {"Blues Scale"}}, {"C", {"Major Blues Scale"}}}));
    // Three notes are no scale; a subset of a scale finds nothing.
    EXPECT_EQ(scales({"C", "E", "G"}), Found{});
    EXPECT_EQ(scales({"C", "D", "E", "F", "G", "A"}), Found{});
    EXPECT_EQ(scales({}), Found{});
    // Either spelling, and a note given twice counts once.
    EXPECT_EQ(scales({"C", "D", "E", "G", "A", "C", "G"}).at("D"), TextList{"Egyptian"});
    EXPECT_EQ(scales({"A", "C", "D", "#D", "E", "G", "bE"}),
              (Found{{"A", {"Blues Scale"}}, {"C", {"Major Blues Scale"}}}));
}

TEST(ScaleFinder, HeadingsAndTheFiveNameLimit)
{
    const ScaleFinderColumns columns = findScales({"C", "D", "E", "G", "A"});
    EXPECT_EQ(columns[0].heading, "C");
    EXPECT_EQ(columns[1].heading, "#C bD");
    EXPECT_EQ(columns[6].heading, "#F bG");
    EXPECT_EQ(columns[11].heading, "B");

    // All twelve notes are the chromatic scale on every one of them.
    TextList chromatic;
    for (int i = 1; i <= 12; ++i)
        chromatic.emplace_back(pitch::sharpName(i));
    for (const ScaleFinderColumn& column : findScales(chromatic))
        EXPECT_EQ(column.scales, TextList{"Chromatic"}) << column.heading;
    EXPECT_THROW(findScales({"C", "H"}), std::out_of_range);
}

} // namespace
} // namespace fretlore

// Tunings of one's own: the file's lines, what a damaged line does, and where they are listed.

#include "music/own_tunings.h"

#include <gtest/gtest.h>

namespace fretlore {
namespace {

// Every damaged line is skipped with one warning naming it; the good lines around it load.
TEST(OwnTunings, DamagedLinesAreSkippedOneWarningEach)
{
    struct Case {
        const char* line;
        const char* warning; // part of the warning; empty when the line loads
    };
    const Case cases[] = {
        {"Open C#\t#C,#G,#C,#G,#C,F", ""},
        {"Low bass\tB,E,A,D", ""},
        {"no tab here", "not NAME<TAB>NOTES"},
        {"\tD,A,D,G,B,E", "1 to 40 characters"},
        {"12345678901234567890123456789012345678901", "not NAME<TAB>NOTES"},
        {"12345678901234567890123456789012345678901\tD,A,D,G,B,E", "1 to 40 characters"},
        {" Padded\tD,A,D,G,B,E", "blank"},
        {"Bell\x07\tD,A,D,G,B,E", "printable"},
        {"Bad \xff bytes\tD,A,D,G,B,E", "UTF-8"},
        {"Three\tD,A,D", "not 4 to 7 note names"},
        {"Eight\tD,A,D,G,B,E,A,D", "not 4 to 7 note names"},
        {"Not notes\tD,A,H,G,B,E", "not 4 to 7 note names"},
        {"Empty entry\tD,A,,G,B,E", "not 4 to 7 note names"},
        {"Open C#\tC,G,C,G,C,E", "named twice"},
    };
    std::string text;
    for (const Case& c : cases)
        text += std::string(c.line) + "\r\n";
    text += "\n\nLast\tD,G,D,G,B,D"; // blank lines are nothing, and the last line needs no line end

    std::vector<std::string> warnings;
    const OwnTunings tunings = OwnTunings::parse(text, &warnings);
    ASSERT_EQ(tunings.count(), 3);
    EXPECT_EQ(tunings.all()[0], (OwnTuning{"Open C#", "#C,#G,#C,#G,#C,F"}));
    EXPECT_EQ(tunings.all()[1], (OwnTuning{"Low bass", "B,E,A,D"}));
    EXPECT_EQ(tunings.all()[2].name, "Last");
    std::size_t w = 0;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        if (std::string_view(cases[i].warning).empty())
            continue;
        ASSERT_LT(w, warnings.size());
        EXPECT_EQ(warnings[w].rfind("line " + std::to_string(i + 1) + ": ", 0), 0u) << warnings[w];
        EXPECT_NE(warnings[w].find(cases[i].warning), std::string::npos) << warnings[w];
        ++w;
    }
    EXPECT_EQ(w, warnings.size());

    // What is written reads back the same.
    EXPECT_EQ(OwnTunings::parse(tunings.format()), tunings);
}

TEST(OwnTunings, AtMostTwoHundredAndOnlyTheStringsOfAFretboard)
{
    std::string text;
    for (int i = 0; i < kMostOwnTunings + 3; ++i)
        text += "T" + std::to_string(i) + "\tE,A,D,G\n";
    std::vector<std::string> warnings;
    OwnTunings tunings = OwnTunings::parse(text, &warnings);
    EXPECT_EQ(tunings.count(), kMostOwnTunings);
    EXPECT_EQ(warnings.size(), 3u);
    EXPECT_THROW(tunings.add("One more", Tuning::parse("E,B,G,D,A,D,x")), std::invalid_argument);
    tunings.add("T5", Tuning::parse("x,x,G,D,A,D,x")); // retuning one that is there is no new tuning
    EXPECT_EQ(tunings.all()[5].notes, "D,A,D,G");

    OwnTunings few;
    EXPECT_THROW(few.add("Gap", Tuning::parse("E,x,G,D,A,E,x")), std::invalid_argument);
    EXPECT_THROW(few.add("Top four", Tuning::parse("E,B,G,D,x,x,x")), std::invalid_argument);
    EXPECT_THROW(few.add("", Tuning::standard()), std::invalid_argument);
    few.add("Seven", Tuning::parse("E,B,G,D,A,E,A"));
    EXPECT_EQ(few.all()[0].notes, "A,E,A,D,G,B,E");
    few.add("Five", Tuning::parse("x,x,G,D,A,E,B"));
    few.add("Six", Tuning::parse("D,A,G,D,A,D,x"));
    EXPECT_THROW(few.replace(2, "Seven", Tuning::standard()), std::invalid_argument) << "the name of another";
    few.replace(2, "DADGAD", Tuning::parse("D,A,G,D,A,D,x"));
    EXPECT_TRUE(few.remove("Five"));
    EXPECT_FALSE(few.remove("Five"));
    EXPECT_EQ(few.format(), "Seven\tA,E,A,D,G,B,E\nDADGAD\tD,A,D,G,A,D\n");
}

TEST(OwnTunings, AStringTunedOffItsOctaveIsKeptWithIt)
{
    OwnTunings tunings;
    tunings.add("Nashville", Tuning::parse("E4,B4,G4,D4,A,E,x"));
    EXPECT_EQ(tunings.format(), "Nashville\tE,A,D4,G4,B4,E\n") << "the high E is in its own octave already";
    const OwnTunings read = OwnTunings::parse(tunings.format());
    EXPECT_EQ(read, tunings);
    setOwnTunings(read);
    const Tuning listed = Tuning::parse(listedTuningString(57));
    EXPECT_EQ(listed.openOctave(4), 3);
    EXPECT_EQ(listed.openOctave(1), 3);
    setOwnTunings({});
}

TEST(OwnTunings, ListedAfterTheCatalogueForTheirFretboards)
{
    // "Open D" is a catalogue name: a new tuning cannot take it, but a file of an older build may hold it.
    OwnTunings tunings = OwnTunings::parse("Bass drop\tD,A,D,G\nOpen D\tD,A,D,#F,A,D\n");
    EXPECT_THROW(OwnTunings().add("Open D", Tuning::parse("D,A,#F,D,A,D,x")), std::invalid_argument);
    setOwnTunings(tunings);
    EXPECT_EQ(listedTuningCount(), 59);
    EXPECT_EQ(listedTuning(57).category, "mine");
    EXPECT_EQ(listedTuningString(57), "x,x,G,D,A,D,x");
    EXPECT_EQ(listedTuningString(58), "D,A,#F,D,A,D,x");
    EXPECT_THROW(listedTuning(59), std::out_of_range);
    EXPECT_EQ(listedRows(kFourStringBassRun), (std::vector<int>{6, 7, 8, 9, 57}));
    EXPECT_EQ(listedRows(kGuitarRun).back(), 58);
    EXPECT_EQ(listedRows(kGuitarRun).size(), 44u);
    EXPECT_EQ(listedRows(kSevenStringRun).size(), 6u);
    // A catalogue name comes first; one's own are found by theirs.
    EXPECT_EQ(listedRowNamed("Open D"), 20);
    EXPECT_EQ(listedRowNamed("Bass drop"), 57);
    EXPECT_FALSE(listedRowNamed("bass drop"));
    setOwnTunings({});
}

} // namespace
} // namespace fretlore

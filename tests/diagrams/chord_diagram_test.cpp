/*
 * Checks that chordDiagram turns a parsed voicing and a neck into drawn geometry: the string
 * count, base fret, row count, a mark per column, labelled dots and barres. The helpers below
 * flatten marks, dots and barres into short strings, so each table case compares a whole layout in
 * one expectation. The other tests cover the fallback when no four-finger fingering fits, the
 * base-fret text, the capo and tuning captions, and the DiagramError thrown for voicings the neck
 * cannot play.
 */
#include "diagrams/chord_diagram.h"

#include "fretboard/types.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fretlore {
namespace {

using M = StringMark;

// The marks as text, one character a column: "x" muted, "o" open, "-" fretted.
std::string marksText(const ChordDiagram& d)
{
    std::string text;
    // One character per mark, so the text is as long as the diagram has columns; open C on six
    // strings gives "x--o-o".
    for (const StringMark mark : d.marks)
        text += mark == M::Muted ? 'x' : mark == M::Open ? 'o' : '-';
    return text;
}

// The dots as "column:row:label" joined by blanks, a "=" after a dot under a barre.
std::string dotsText(const ChordDiagram& d)
{
    std::string text;
    for (const DiagramDot& dot : d.dots) {
        // The blank goes before every dot but the first, so there is no leading or trailing space;
        // an empty label still leaves its colon, as in "0:1:".
        if (!text.empty())
            text += ' ';
        text += std::to_string(dot.column) + ':' + std::to_string(dot.row) + ':' + dot.label + (dot.inBarre ? "=" : "");
    }
    return text;
}

// The barres are joined with no separator, so two barres run together, as the A-form case expects
// in "finger 1row 5".
std::string barresText(const ChordDiagram& d)
{
    std::string text;
    for (const DiagramBarre& b : d.barres)
        text += "row " + std::to_string(b.row) + " columns " + std::to_string(b.firstColumn) + "-" +
                std::to_string(b.lastColumn) + " finger " + std::to_string(b.finger);
    return text;
}

TEST(ChordDiagram, GeometryFollowsTheVoicing)
{
    // Each case pairs a voicing line and neck setup (fretboard, handedness, label kind, root) with
    // the geometry expected from the helpers; the what text names the failing case.
    struct Case {
        const char* what;
        const char* line;
        int fretboard;
        bool left;
        DiagramLabels labels;
        const char* root;
        int strings;
        int baseFret;
        int rows;
        const char* marks;
        const char* dots;
        const char* barres;
    };
    // Rows count from the base fret: in "x 12 14 12 13 12" the base is 12, fret 12 lies on row 1
    // and fret 14 on row 14-12+1 = 3. The left-handed C reverses the columns, "x--o-o" becoming
    // "o-o--x", and fretboard 8 adds a muted low column to a six-string line.
    const Case cases[] = {
        {"open C", "x 3 2 0 1 0", 0, false, DiagramLabels::Fingers, "C", 6, 1, 5, "x--o-o", "1:3:3 2:2:2 4:1:1", ""},
        {"barre F", "1 3 3 2 1 1", 0, false, DiagramLabels::Fingers, "F", 6, 1, 5, "------",
         "0:1:1= 1:3:3 2:3:4 3:2:2 4:1:1= 5:1:1=", "row 1 columns 0-5 finger 1"},
        {"A m7 high up", "x 12 14 12 13 12", 0, false, DiagramLabels::Fingers, "A", 6, 12, 5, "x-----",
         "1:1:1= 2:3:3 3:1:1= 4:2:2 5:1:1=", "row 1 columns 1-5 finger 1"},
        {"a span longer than five frets: no hand holds it", "1 x x x x 8", 5, false, DiagramLabels::Fingers, "F", 6, 1,
         8, "-xxxx-", "0:1: 5:8:", ""},
        {"open strings beside a high shape", "0 x 9 9 9 x", 0, false, DiagramLabels::Fingers, "E", 6, 9, 5, "ox---x",
         "2:1:1= 3:1:1= 4:1:1=", "row 1 columns 2-4 finger 1"},
        {"the ring finger's row of the A form", "x 3 5 5 5 3", 0, false, DiagramLabels::Fingers, "C", 6, 1, 5,
         "x-----", "1:3:1= 2:5:3= 3:5:3= 4:5:3= 5:3:1=",
         "row 3 columns 1-5 finger 1row 5 columns 2-4 finger 3"},
        {"seven strings", "x 3 2 0 1 0", 8, false, DiagramLabels::Fingers, "C", 7, 1, 5, "xx--o-o", "2:3:3 3:2:2 5:1:1",
         ""},
        {"seven strings, the low string played", "3 x 3 2 0 1 0", 8, false, DiagramLabels::Notes, "C", 7, 1, 5,
         "-x--o-o", "0:3:D 2:3:C 3:2:E 5:1:C", ""},
        {"bass", "x 3 2 0 x x", 6, false, DiagramLabels::Notes, "C", 4, 1, 5, "x--o", "1:3:C 2:2:E", ""},
        {"left-handed", "x 3 2 0 1 0", 0, true, DiagramLabels::Fingers, "C", 6, 1, 5, "o-o--x", "1:1:1 3:2:2 4:3:3",
         ""},
        {"left-handed barre", "1 3 3 2 1 1", 0, true, DiagramLabels::Degrees, "F", 6, 1, 5, "------",
         "0:1:1= 1:1:5= 2:2:3 3:3:1 4:3:5 5:1:1=", "row 1 columns 0-5 finger 1"},
    };
    for (const Case& c : cases) {
        ChordDiagramRequest request;
        request.voicing = Voicing::parse(c.line);
        request.neck = Neck(c.fretboard, defaultTuning(c.fretboard));
        request.leftHanded = c.left;
        request.labels = c.labels;
        request.root = c.root;
        const ChordDiagram d = chordDiagram(request);
        EXPECT_EQ(d.strings, c.strings) << c.what;
        EXPECT_EQ(d.baseFret, c.baseFret) << c.what;
        EXPECT_EQ(d.rows, c.rows) << c.what;
        EXPECT_EQ(marksText(d), c.marks) << c.what;
        EXPECT_EQ(dotsText(d), c.dots) << c.what;
        EXPECT_EQ(barresText(d), c.barres) << c.what;
        // None of these cases expects a caption, since each uses its fretboard's default tuning
        // with no capo.
        EXPECT_EQ(d.caption, "") << c.what;
        // Only the case spanning frets 1 to 8 expects the remark; it is picked out by its dots
        // string, whose labels are empty.
        EXPECT_EQ(d.remark, c.dots == std::string("0:1: 5:8:") ? "no four-finger fingering" : "") << c.what;
    }
}

// The shape 6 8 x 7 8 6 gets unlabelled dots, no barre and the remark under finger labels; with
// note labels the dots are named and the remark is gone, so the remark belongs to finger labelling
// only.
TEST(ChordDiagram, AShapeNoHandHoldsIsDrawnWithoutFingers)
{
    ChordDiagramRequest request;
    request.voicing = Voicing::parse("6 8 x 7 8 6");
    const ChordDiagram fingers = chordDiagram(request);
    EXPECT_EQ(dotsText(fingers), "0:1: 1:3: 3:2: 4:3: 5:1:");
    EXPECT_EQ(barresText(fingers), "");
    EXPECT_EQ(fingers.remark, "no four-finger fingering");
    request.labels = DiagramLabels::Notes;
    const ChordDiagram notes = chordDiagram(request);
    EXPECT_EQ(dotsText(notes), "0:1:#A 1:3:F 3:2:D 4:3:G 5:1:#A");
    EXPECT_EQ(notes.remark, "");
}

TEST(ChordDiagram, BaseFretTextOnlyAwayFromTheNut)
{
    ChordDiagramRequest request;
    request.voicing = Voicing::parse("x 12 14 12 13 12");
    // A base fret of 12 prints as "12fr", while the open C, drawn from the nut, has no base-fret
    // text.
    EXPECT_EQ(chordDiagram(request).baseFretText(), "12fr");
    request.voicing = Voicing::parse("x 3 2 0 1 0");
    EXPECT_EQ(chordDiagram(request).baseFretText(), "");
    EXPECT_TRUE(chordDiagram(request).hasNut());
}

TEST(ChordDiagram, CapoIsTheNutAndTheCaptionSaysSo)
{
    // With a capo the lines keep absolute frets: the C shape behind a capo at 2 is x 5 4 2 3 2.
    ChordDiagramRequest request;
    request.voicing = Voicing::parse("x 5 4 2 3 2");
    Tuning capoed = Tuning::standard();
    capoed.setCapo(2);
    request.neck = Neck(0, capoed);
    request.labels = DiagramLabels::Notes;
    // Rows count from the capo: fret 5 on column 1 lands on row 3, and the strings played at fret
    // 2 show as open marks.
    const ChordDiagram d = chordDiagram(request);
    EXPECT_TRUE(d.hasNut());
    EXPECT_EQ(marksText(d), "x--o-o");
    EXPECT_EQ(dotsText(d), "1:3:D 2:2:#F 4:1:D");
    EXPECT_EQ(d.caption, "capo 2");

    // The parsed tuning lists slots high to low, with "x" for an unused slot, and a tuning that is
    // not standard is captioned as its open notes from the low string up, "D A D G B E".
    request.neck = Neck(0, Tuning::parse("E,B,G,D,A,D,x"));
    request.voicing = Voicing::parse("0 0 0 2 3 2");
    EXPECT_EQ(chordDiagram(request).caption, "D A D G B E");
    // Fretboard 6 is a four-string bass; this tuning is its standard one, so no caption is
    // expected.
    request.neck = Neck(6, Tuning::parse("x,x,G,D,A,E,x"));
    request.voicing = Voicing::parse("x 3 2 0 x x");
    EXPECT_EQ(chordDiagram(request).caption, "") << "the bass's own standard tuning";
}

TEST(ChordDiagram, RefusesWhatTheNeckCannotPlay)
{
    struct Case {
        const char* line;
        int fretboard;
        int capo;
        const char* message;
    };
    const Case cases[] = {
        {"3 3 2 0 1 0 x", 0, 0, "plays string 7"}, // no seventh string on a six-string neck
        {"x 3 2 0 1 0", 6, 0, "plays string 1"},   // nor a first and second on a bass
        {"x 3 2 0 1 23", 0, 0, "beyond the last fret (22)"},
        {"x 3 2 0 1 0", 0, 2, "behind the capo at fret 2"},
        {"x x x x x x", 0, 0, "plays no string"},
    };
    for (const Case& c : cases) {
        ChordDiagramRequest request;
        request.voicing = Voicing::parse(c.line);
        // The reference tuning with setCapo(0) gives the cases with no capo; only the capo case
        // sets fret 2.
        Tuning tuning = Tuning::reference();
        tuning.setCapo(c.capo);
        request.neck = Neck(c.fretboard, tuning);
        // Reaching ADD_FAILURE means nothing was thrown; the catch checks only that the message
        // contains the expected fragment.
        try {
            chordDiagram(request);
            ADD_FAILURE() << c.line << " was drawn";
        } catch (const DiagramError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // Fretboard 8 has seven strings, but standard tuning leaves its seventh slot untuned, so a
    // line that plays that string must still throw.
    ChordDiagramRequest untuned;
    untuned.voicing = Voicing::parse("3 x 3 2 0 1 0");
    untuned.neck = Neck(8, Tuning::standard()); // slot 7 is "x"
    EXPECT_THROW(chordDiagram(untuned), DiagramError);
}

} // namespace
} // namespace fretlore

// Chord symbols as players write them, bars and metre, the key, Roman numerals, transposition and the
// capo that turns a song into open shapes.

#include "chords/qt/built_in_charts.h"
#include "progressions/capo.h"
#include "progressions/chord_symbol.h"
#include "progressions/key.h"
#include "progressions/progression.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fretlore {
namespace {

// Joins the printed symbols with single spaces, so a chord list can be compared with one string.
std::string spelled(const std::vector<ChordSymbol>& chords)
{
    std::string text;
    for (const ChordSymbol& chord : chords)
        text += (text.empty() ? "" : " ") + chord.text();
    return text;
}

// Each written form must map to its chart key and its root's pitch class (C 0, F# 6, Bb 10). It
// must also print back unchanged, so a symbol keeps its own suffix while sharing a chart key with
// its aliases, as Csus and Csus4 both read as Tsus4.
TEST(ChordSymbols, EveryWayOfWritingReadsOntoItsChordType)
{
    const struct {
        const char* written;
        const char* key;
        int root;
    } cases[] = {
        {"C", "Tmaj", 0},          {"Cm", "Tm", 0},          {"C7", "T7", 0},         {"Cmaj7", "Tmaj7", 0},
        {"C\xCE\x94" "7", "Tmaj7", 0}, {"C\xCE\x94", "Tmaj7", 0}, {"CM7", "Tmaj7", 0},   {"C-7", "Tm7", 0},
        {"Cm7b5", "Tm7b5", 0},     {"C\xC3\xB8", "Tm7b5", 0},  {"Cdim7", "Tdim7", 0},   {"C\xC2\xB0", "Tdim", 0},
        {"C\xC2\xB0" "7", "Tdim7", 0}, {"C+", "Taug", 0},       {"Csus4", "Tsus4", 0},   {"Csus", "Tsus4", 0},
        {"C7sus4", "T7sus4", 0},   {"Cadd9", "Tadd9", 0},    {"C6", "Tadd6", 0},      {"C69", "T6/9", 0},
        {"C6/9", "T6/9", 0},       {"C9", "T9", 0},          {"C11", "T11", 0},       {"C13", "T13", 0},
        {"C7b9", "T7b9", 0},       {"C7#9", "T7#9", 0},      {"C7(b9)", "T7b9", 0},   {"C7alt", "T7#5#9", 0},
        {"F#m7", "Tm7", 6},        {"Bbmaj7", "Tmaj7", 10},  {"Gbm", "Tm", 6},        {"Ebm7", "Tm7", 3},
        {"Cmin", "Tm", 0},         {"C-", "Tm", 0},          {"CmMaj7", "Tmmaj7", 0}, {"Cm(maj7)", "Tmmaj7", 0},
        {"C-\xCE\x94" "7", "Tmmaj7", 0}, {"Cm6", "Tm6", 0},       {"C5", "T5", 0},         {"Caug", "Taug", 0},
        {"C+7", "T7#5", 0},        {"Cm9", "Tm9", 0},        {"Cmaj9", "Tmaj9", 0},   {"C9sus4", "T9sus4", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        const ChordSymbol symbol = readChordSymbol(c.written);
        EXPECT_EQ(symbol.chordKey, c.key);
        EXPECT_EQ(symbol.root.pitchClass(), c.root);
        EXPECT_EQ(symbol.text(), c.written) << "a symbol prints back as written";
        EXPECT_FALSE(symbol.bass);
    }
}

TEST(ChordSymbols, SlashBassesAndRests)
{
    // The bass is kept apart from the chord: D/F# keeps the plain major key Tmaj, with F# as its
    // bass.
    const ChordSymbol fSharpBass = readChordSymbol("D/F#");
    EXPECT_EQ(fSharpBass.chordKey, "Tmaj");
    ASSERT_TRUE(fSharpBass.bass);
    EXPECT_EQ(fSharpBass.bass->text(), "F#");
    EXPECT_EQ(readChordSymbol("C/G").bassClass(), 7);
    EXPECT_EQ(readChordSymbol("Am7/G").chordKey, "Tm7");
    // In C6/9/E the first slash belongs to the 6/9 suffix, and only the second introduces a bass:
    // E, pitch class 4.
    const ChordSymbol sixNine = readChordSymbol("C6/9/E");
    EXPECT_EQ(sixNine.chordKey, "T6/9");
    EXPECT_EQ(sixNine.bassClass(), 4);
    EXPECT_TRUE(readChordSymbol("N.C.").rest);
    EXPECT_EQ(readChordSymbol("E\xE2\x99\xAD" "7\xE2\x99\xAF" "9").text(), "Eb7#9") << "signs print as b and #";
    EXPECT_EQ(readChordSymbol("E\xE2\x99\xAD" "7\xE2\x99\xAF" "9").chordKey, "T7#9");
    // tones is a mask with bit n for pitch class n. Bit 10, Bb, is set even though the C triad
    // lacks it.
    EXPECT_EQ(readChordSymbol("C/Bb").tones() & (1u << 10), 1u << 10) << "the bass sounds with the chord";
}

TEST(ChordSymbols, BadSymbolsNameTheSymbolAndItsBar)
{
    // Each bad symbol is reported with its text and its bar, counted from 1. Without bar lines
    // each chord is its own bar, so H7 is in bar 3. A % in the first bar has no bar to repeat, and
    // a % beside a chord is refused.
    const struct {
        const char* text;
        const char* symbol;
        int bar;
    } cases[] = {
        {"C | Am Xq7 | G", "Xq7", 2},
        {"C G H7", "H7", 3},
        {"| C | G7x |", "G7x", 2},
        {"% | C", "%", 1},
        {"| C | D/Q |", "D/Q", 2},
        {"| C | F % |", "%", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            readProgression(c.text);
            ADD_FAILURE() << "read without an error";
        } catch (const ProgressionError& e) {
            EXPECT_EQ(e.symbol(), c.symbol);
            EXPECT_EQ(e.bar(), c.bar);
            const std::string message = e.what();
            EXPECT_NE(message.find(std::string("\"") + c.symbol + "\" in bar " + std::to_string(c.bar)),
                      std::string::npos)
                << message;
            // The message must fit on a single line.
            EXPECT_EQ(message.find('\n'), std::string::npos);
        }
    }
    // A text of bar lines with no chords is an error too.
    EXPECT_THROW(readProgression("  |  | "), ProgressionError);
}

TEST(Progressions, BarsShareTheirBeatsAndPercentRepeatsTheBarBefore)
{
    // Three bars of 3/4. C and G7 share bar 1 at 1.5 beats each; % copies both into bar 2, giving
    // seven chords from six written items. Bar 3's three items take a beat each, the rest
    // included.
    const Progression waltz = readProgression("| C G7 | % | Am N.C. F |", Metre::ThreeFour);
    ASSERT_EQ(waltz.chords.size(), 7u);
    EXPECT_EQ(waltz.barCount(), 3);
    const int beat = kProgressionTicksPerBeat;
    const struct {
        const char* text;
        int bar, start, length;
    } expected[] = {{"C", 1, 0, 3 * beat / 2},         {"G7", 1, 3 * beat / 2, 3 * beat / 2},
                    {"C", 2, 3 * beat, 3 * beat / 2},  {"G7", 2, 9 * beat / 2, 3 * beat / 2},
                    {"Am", 3, 6 * beat, beat},         {"N.C.", 3, 7 * beat, beat},
                    {"F", 3, 8 * beat, beat}};
    for (std::size_t i = 0; i < waltz.chords.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(waltz.chords[i].symbol.text(), expected[i].text);
        EXPECT_EQ(waltz.chords[i].bar, expected[i].bar);
        EXPECT_EQ(waltz.chords[i].start, expected[i].start);
        EXPECT_EQ(waltz.chords[i].length, expected[i].length);
    }
    // 3 bars × 3 beats = 9 beats.
    EXPECT_EQ(waltz.lengthTicks(), 9 * beat);

    // Without bar lines each chord fills a bar; 6/8 counts six eighths.
    const Progression plain = readProgression("Eb Cm % Bb", Metre::SixEight);
    ASSERT_EQ(plain.chords.size(), 4u);
    EXPECT_EQ(plain.chords[2].symbol.text(), "Cm");
    EXPECT_EQ(plain.chords[3].start, 3 * 6 * beat);
    EXPECT_EQ(plain.chords[3].length, 6 * beat);
    // progressionText writes bar lines around every bar, whatever spacing was read.
    EXPECT_EQ(progressionText(readProgression("C|G Am")), "| C | G Am |");
}

TEST(Progressions, KeepTheLinesAndRepeatsAsWritten)
{
    // Each bar as 'L' (begins a line), 'R' (a repeat), 'LR' or '.'; and the text written back.
    const struct {
        // Blank lines and CR LF collapse into single line breaks, and a leading break adds no
        // empty line.
        const char* text;
        std::vector<std::string> bars;
        const char* written;
    } cases[] = {
        {"| C | G |\n| Am | % |", {"L", ".", "L", "R"}, "| C | G |\n| Am | % |"},
        {"C G\r\nAm\n\n\nF", {"L", ".", "L", "L"}, "| C | G |\n| Am |\n| F |"},
        {"\n| C | G", {"L", "."}, "| C | G |"},
        // A break inside a bar counts from the bar after it.
        {"| C\nG | Am | F |", {"L", "L", "."}, "| C G |\n| Am | F |"},
        {"| C |\n%", {"L", "LR"}, "| C |\n| % |"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Progression read = readProgression(c.text);
        std::vector<std::string> bars;
        for (const ProgressionBar& bar : read.bars)
            bars.push_back(bar.startsLine && bar.repeat ? "LR" : bar.startsLine ? "L" : bar.repeat ? "R" : ".");
        EXPECT_EQ(bars, c.bars);
        EXPECT_EQ(progressionText(read), c.written);
        // Reading the written text again must give the same text, so the written form is stable.
        EXPECT_EQ(progressionText(readProgression(progressionText(read))), c.written);
    }
}

TEST(Keys, FoundFromRootsAndQualities)
{
    const struct {
        const char* chords;
        const char* key;
    } cases[] = {
        {"Eb Cm Ab Bb", "Eb major"}, {"C Am F G", "C major"},     {"Am F C G", "A minor"},
        {"Dm7 G7 Cmaj7", "C major"}, {"Am Dm E7 Am", "A minor"},  {"F Bb C7 F", "F major"},
        {"F#m D A E", "F# minor"},   {"Gb Db Ebm Cb", "Gb major"}, {"N.C.", "C major"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chords);
        // With only N.C. there is no root to weigh, and the result is C major.
        EXPECT_EQ(detectKey(readProgression(c.chords).symbols()).name(), c.key);
    }
}

TEST(Keys, RomanNumerals)
{
    const struct {
        const char* chords;
        const char* key;
        const char* numerals;
    } cases[] = {
        {"C Am F G7", "C", "I vi IV V7"},
        {"Dm7 G7 Cmaj7 Bm7b5 Bdim Bb Eb C+", "C", "ii7 V7 Imaj7 vii\xC3\xB8" "7 vii\xC2\xB0 bVII bIII I+"},
        {"Am Dm E7 C G F G#dim7", "Am", "i iv V7 III VII VI #vii\xC2\xB0" "7"},
        {"A6 D/F# Esus4 N.C.", "A", "I6 IV Vsus4 N.C."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chords);
        // Numerals are read against the key: upper case for major, lower case for minor. Chords
        // outside the scale take b or #; in A minor the scale's seventh is G, so G#dim7 is #vii. A
        // slash bass does not change the numeral (D/F# is IV), and N.C. keeps its text.
        const MusicalKey key = *readKeyName(c.key);
        std::string numerals;
        for (const ChordSymbol& chord : readProgression(c.chords).symbols())
            numerals += (numerals.empty() ? "" : " ") + romanNumeral(chord, key);
        EXPECT_EQ(numerals, c.numerals);
    }
}

TEST(Keys, TransposedChordsAreSpelledInTheirKey)
{
    const struct {
        const char* chords;
        int semitones;
        const char* into;
        const char* result;
    } cases[] = {
        {"C F G7 C", 5, "F", "F Bb C7 F"},
        {"G C D7/F# Em", 3, "Bb", "Bb Eb F7/A Gm"},
        {"C Am F G", 2, "D", "D Bm G A"},
        {"Am Dm E7", 1, "Bbm", "Bbm Ebm F7"},
        {"D G A Bm", 4, "F#", "F# B C# D#m"},
        {"C Eb Ab Bb", 2, "D", "D F Bb C"}, // borrowed chords keep their flats
        {"C C#dim7 Dm", 6, "F#", "F# Gdim7 G#m"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chords);
        const MusicalKey into = *readKeyName(c.into);
        std::vector<ChordSymbol> moved;
        for (const ChordSymbol& chord : readProgression(c.chords).symbols())
            moved.push_back(transposeChord(chord, c.semitones, into));
        EXPECT_EQ(spelled(moved), c.result);
    }
    // The scale's own letters, even where that is E#.
    EXPECT_EQ(spellInKey(5, *readKeyName("F#")).text(), "E#");
    EXPECT_EQ(spellInKey(11, *readKeyName("Gb")).text(), "Cb");
    // C is 0, and 0 + 10 is pitch class 10, named Bb.
    EXPECT_EQ(transposeKey(*readKeyName("C"), 10).name(), "Bb major");
    EXPECT_FALSE(readKeyName("H"));
    EXPECT_FALSE(readKeyName("Cx"));
}

TEST(Capo, SuggestsTheCapoWithTheMostOpenShapes)
{
    const auto charts = builtInChartStore();
    const struct {
        const char* chords;
        int capo;
        const char* shapes;
    } cases[] = {
        {"Eb Cm Ab Bb", 3, "C Am F G"},
        {"C Am F G", 0, "C Am F G"},
        {"Bb F Gm Eb", 3, "G D Em C"},
        {"F#m D A E", 2, "Em C G D"},
        {"N.C.", 0, "N.C."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chords);
        const std::vector<ChordSymbol> chords = readProgression(c.chords).symbols();
        // Eb Cm Ab Bb at capo 3 is played as C Am F G, each three semitones lower. F#m D A E at
        // capo 2 becomes Em C G D, and a song already in open shapes keeps capo 0.
        const CapoSuggestion suggestion = suggestCapo(chords, detectKey(chords), *charts);
        EXPECT_EQ(suggestion.capo, c.capo);
        EXPECT_EQ(spelled(suggestion.shapes), c.shapes);
    }
    // In the built-in charts Am counts as an open shape and Bbm does not.
    EXPECT_TRUE(isOpenShape(readChordSymbol("Am"), *charts));
    EXPECT_FALSE(isOpenShape(readChordSymbol("Bbm"), *charts));
}

} // namespace
} // namespace fretlore

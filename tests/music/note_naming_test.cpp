/*
 * Checks how notes are written and read in each NoteNaming: the program's spelling with the sign
 * before the letter, letter naming with the sign after, key naming that picks a spelling to suit
 * the chord, German and solfege. Formulas are spelled on roots, all twelve notes are written and
 * read back in every naming, input is read in one naming at a time, and finished chord names get
 * their root rewritten.
 */
#include "music/chord_names.h"
#include "music/chords.h"
#include "music/note.h"
#include "music/note_input.h"
#include "music/pitch.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace fretlore {
namespace {

// Reads the root in letter naming and dereferences the result unchecked, so each root given must
// be a valid letter name; the named notes are joined with commas.
std::string named(std::string_view key, std::string_view root, NoteNaming naming)
{
    return join(nameFormula(chordFormula(key), *readNote(root, NoteNaming::Letter), naming));
}

TEST(NoteNaming, ChordsSpelledInEveryNaming)
{
    struct Case {
        const char* key;
        const char* root;
        NoteNaming naming;
        const char* notes;
        const char* rootName;
    };
    using N = NoteNaming;
    const Case cases[] = {
        // The program's spelling mixes signs; "letter" only moves them.
        {"T7", "A#", N::Program, "#A,D,F,bA", "#A"},
        {"T7", "A#", N::Letter, "A#,D,F,Ab", "A#"},
        // By key the root reads best for its chord, whichever spelling it came in.
        {"T7", "A#", N::Key, "Bb,D,F,Ab", "Bb"},
        {"T7", "Bb", N::Key, "Bb,D,F,Ab", "Bb"},
        {"Tm", "Gb", N::Key, "F#,A,C#", "F#"},
        {"Tm7b5", "F#", N::Key, "F#,A,C,E", "F#"},
        {"Tmaj7", "F#", N::Key, "Gb,Bb,Db,F", "Gb"},
        {"Tmaj7", "Gb", N::Key, "Gb,Bb,Db,F", "Gb"},
        {"Tm", "C", N::Key, "C,Eb,G", "C"},
        // One letter per degree of the formula, even where that needs B#.
        {"Tdim7", "D#", N::Key, "D#,F#,A,B#", "D#"},
        {"Tdim7", "C", N::Key, "C,Eb,Gb,A", "C"},
        // On a tie (F# and Gb major carry three signs each) the root keeps its spelling.
        {"Tmaj", "F#", N::Key, "F#,A#,C#", "F#"},
        {"Tmaj", "Gb", N::Key, "Gb,Bb,Db", "Gb"},
        {"T7", "A#", N::German, "B,D,F,As", "B"},
        {"Tm", "F#", N::German, "Fis,A,Cis", "Fis"},
        {"Tmaj", "B", N::German, "H,Dis,Fis", "H"},
        {"T7", "A#", N::Solfege, "Sib,Re,Fa,Lab", "Sib"},
        {"Tm7b5", "F#", N::Solfege, "Fa#,La,Do,Mi", "Fa#"},
    };
    for (const Case& c : cases) {
        const std::string formula = chordFormula(c.key);
        EXPECT_EQ(named(c.key, c.root, c.naming), c.notes) << c.key << " on " << c.root << " " << noteNamingWord(c.naming);
        // nameRoot gives the root as that chord's spelling writes it, so A# under key naming comes
        // back as Bb.
        EXPECT_EQ(nameRoot(formula, *readNote(c.root, NoteNaming::Letter), c.naming), c.rootName) << c.key << c.root;
    }
}

TEST(NoteNaming, AllTwelveNotesInGermanAndSolfegeAndBack)
{
    // German writes B-flat as B and B as H, adding -is for sharps and -es for flats; solfege puts
    // the sign after the syllable.
    const char* german[] = {"C", "Cis", "D", "Es", "E", "F", "Fis", "G", "As", "A", "B", "H"};
    const char* solfege[] = {"Do", "Do#", "Re", "Mib", "Mi", "Fa", "Fa#", "Sol", "Lab", "La", "Sib", "Si"};
    // The black keys in the spelling players most often give them alone.
    const Spelling spelling[] = {Spelling::Sharp, Spelling::Sharp, Spelling::Sharp, Spelling::Flat,
                                 Spelling::Sharp, Spelling::Sharp, Spelling::Sharp, Spelling::Sharp,
                                 Spelling::Flat,  Spelling::Sharp, Spelling::Flat,  Spelling::Sharp};
    // index runs from C as 1 to 12, so spelling[index - 1] belongs to that note.
    for (int index = 1; index <= 12; ++index) {
        const Note note(index, spelling[index - 1]);
        EXPECT_EQ(writeNote(note, NoteNaming::German), german[index - 1]);
        EXPECT_EQ(writeNote(note, NoteNaming::Solfege), solfege[index - 1]);
        // Every naming reads back what it writes, in either spelling.
        for (const NoteNaming naming : {NoteNaming::Program, NoteNaming::Letter, NoteNaming::Key, NoteNaming::German,
                                        NoteNaming::Solfege})
            for (const Spelling s : {Spelling::Sharp, Spelling::Flat}) {
                const Note spelled(index, s);
                // Reading back what was written must return the same note, sign included.
                EXPECT_EQ(readNote(writeNote(spelled, naming), naming), spelled)
                    << writeNote(spelled, naming) << " in " << noteNamingWord(naming);
            }
    }
    EXPECT_EQ(writeNote(Note::fromName("#D"), NoteNaming::German), "Dis");
    EXPECT_EQ(writeNote(Note::fromName("bG"), NoteNaming::German), "Ges");
    // SpelledNote counts letters from C as 0, so 6 is B and 2 is E, each doubly flat here, and 3
    // with +2 is F double sharp.
    EXPECT_EQ(writeNote(SpelledNote{6, -2}, NoteNaming::German), "Heses");
    EXPECT_EQ(writeNote(SpelledNote{2, -2}, NoteNaming::German), "Eses");
    EXPECT_EQ(writeNote(SpelledNote{3, 2}, NoteNaming::Letter), "F##");
    // A triple sharp has no written form and throws.
    EXPECT_THROW(writeNote(SpelledNote{0, 3}, NoteNaming::Letter), std::out_of_range);
}

TEST(NoteNaming, InputReadsEachNamingAndOnlyIt)
{
    struct Case {
        const char* text;
        NoteNaming naming;
        const char* program; // "" when the naming does not read it
    };
    using N = NoteNaming;
    // Program naming takes both sign positions but not E#; key and letter naming also take E#, Cb,
    // B# and double flats, returning the program's name for that pitch; in German B is B-flat.
    const Case cases[] = {
        {"#F", N::Program, "#F"}, {"F#", N::Program, "#F"}, {"E#", N::Program, ""},   {"Fis", N::Program, ""},
        {"E#", N::Key, "F"},      {"Cb", N::Letter, "B"},   {"B#", N::Key, "C"},      {"Bbb", N::Key, "A"},
        {"bB", N::Key, "bB"},     {"H", N::German, "B"},    {"B", N::German, "bB"},   {"fis", N::German, "#F"},
        {"Es", N::German, "bE"},  {"Heses", N::German, "A"}, {"#F", N::German, ""},   {"Sol", N::Solfege, "G"},
        {"sib", N::Solfege, "bB"}, {"Do#", N::Solfege, "#C"}, {"G", N::Solfege, ""},  {"H", N::Letter, ""},
    };
    for (const Case& c : cases) {
        // The result is an optional program spelling, empty when the naming does not read the
        // text.
        const auto read = readNoteName(c.text, c.naming);
        if (*c.program)
            EXPECT_EQ(read, c.program) << c.text << " in " << noteNamingWord(c.naming);
        else
            EXPECT_FALSE(read) << c.text << " in " << noteNamingWord(c.naming);
    }
    EXPECT_EQ(readNoteList("B,D,F,As", N::German), "bB,D,F,bA");
    // readRoot gives the sharp spelling, so Sib becomes #A, while readNoteList keeps bB.
    EXPECT_EQ(readRoot("Sib", N::Solfege), "#A");
    EXPECT_EQ(readTuningString("E,H,G,D,A,E,x", N::German), "E,B,G,D,A,E,x");
    EXPECT_EQ(noteNamingFromWord("solfege"), N::Solfege);
    // A capitalized "Letter" is not read as a naming word.
    EXPECT_FALSE(noteNamingFromWord("Letter"));
}

TEST(NoteNaming, ChordNamesCarryTheRootOfTheirNaming)
{
    const NoteList notes = parseNoteList("bB,D,F,bA");
    // Without a naming the root stays in program spelling, #A; under German the same notes give
    // B7.
    EXPECT_EQ(allChordNames(notes, Note::fromName("#A")), TextList{"#A7"});
    EXPECT_EQ(allChordNames(notes, Note::fromName("#A"), NoteNaming::Letter), TextList{"A#7"});
    EXPECT_EQ(allChordNames(notes, Note::fromName("#A"), NoteNaming::Key), TextList{"Bb7"});
    EXPECT_EQ(allChordNames(notes, Note::fromName("#A"), NoteNaming::German), TextList{"B7"});

    struct Case {
        const char* program;
        NoteNaming naming;
        const char* written;
    };
    // chordNameIn rewrites only the root at the front of a program-spelled name; suffixes such as
    // "(no5th)" and the text "no chord" pass through.
    const Case cases[] = {{"#Fm7b5", NoteNaming::Key, "F#m7b5"},
                          {"#Amaj7 (no5th)", NoteNaming::Key, "Bbmaj7 (no5th)"},
                          {"#Amaj7 (no5th)", NoteNaming::Letter, "A#maj7 (no5th)"},
                          {"bBm", NoteNaming::Solfege, "Sibm"},
                          {"#D", NoteNaming::Key, "D#"},
                          {"no chord", NoteNaming::Key, "no chord"},
                          {"bE", NoteNaming::Program, "bE"}};
    for (const Case& c : cases)
        EXPECT_EQ(chordNameIn(c.program, c.naming), c.written) << c.program;
}

} // namespace
} // namespace fretlore

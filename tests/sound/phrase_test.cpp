// Phrases: the text written from them, and that the text sounds as the phrase does.

#include "sound/phrase.h"

#include <gtest/gtest.h>

namespace fretlore::sound {
namespace {

using Item = PhraseItem;

TEST(Phrase, WrittenAsANoteStringThatSoundsTheSame)
{
    struct Case {
        const char* name;
        Phrase phrase;
        std::string_view text;
    };
    const int chord[] = {40, 47, 52};
    const int lone[] = {55};
    const Case cases[] = {
        {"strum", strum(chord, 7), "E3,7,B3,E4,"},
        {"strum of one note", strum(lone, 7), "G4,7,"},
        {"run", run(chord, 20, 150), "E3,20,B3,E4;150"},
        {"lone run", run(lone, 20, 150), "20,G4;150"},
        {"closed strum of one note", closedStrum(lone, 20, 50), "G4,20;;50"},
        {"pad", pad(89, chord, 20000), "i89,E3,B3,E4;20000"},
        // The pad's length carries on to the run after the delayed program change.
        {"pad then run", pad(89, chord, 40) + Phrase{Item::program(24, 50)} + run(chord, 20, 150),
         "i89,E3,B3,E4;40,50;i24,E3,20,B3,E4;150"},
        {"a delayed note and the ends of the range",
         {Item{Item::Kind::Note, 0, 30, 5}, Item::note(127), Item::note(128), Item::note(-1), Item::program(174)},
         "30;C0;5,G10,N128,N-1,i174,"},
        {"nothing", {}, ""},
    };
    PlayerSettings drums;
    drums.instrument = 130;
    PlayerSettings drumChannel;
    drumChannel.channel = 9;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = noteString(c.phrase);
        EXPECT_EQ(text, c.text);
        for (const PlayerSettings& settings : {PlayerSettings{}, drums, drumChannel}) {
            const ParsedNotes fromText = parseNoteString(text, settings);
            const ParsedNotes fromPhrase = phraseEvents(c.phrase, settings);
            EXPECT_EQ(fromPhrase.events, fromText.events);
            EXPECT_EQ(fromPhrase.chord, fromText.chord);
        }
    }
}

TEST(Phrase, TimedByTheRunningDelayAndLength)
{
    PlayerSettings settings;
    settings.duration = 100;
    const int chord[] = {40, 47, 52};
    // The worked example of a strum: each note one spacing after the one before, all 100 ticks.
    const std::vector<ListEvent> strummed = {
        {0, ListEventKind::NoteOn, 40, 0},    {7, ListEventKind::NoteOn, 47, 0},
        {14, ListEventKind::NoteOn, 52, 0},   {100, ListEventKind::NoteOff, 40, 0},
        {107, ListEventKind::NoteOff, 47, 0}, {114, ListEventKind::NoteOff, 52, 0},
    };
    const ParsedNotes events = phraseEvents(strum(chord, 7), settings);
    EXPECT_EQ(events.events, strummed);
    EXPECT_FALSE(events.chord);
    // Together and of one length, it is a chord.
    EXPECT_TRUE(phraseEvents(strum(chord, 0), settings).chord);
}

} // namespace
} // namespace fretlore::sound

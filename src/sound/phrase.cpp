/*
 * Turns phrases into events and into note strings, and builds the phrase shapes. phraseEvents
 * feeds each item to an EventTimeline, as the parser does, filling missing delays and lengths from
 * the timeline's running values. noteString leaves those fields empty in the text, so the parser
 * fills them the same way and makes the same calls. The shape builders rely on the running delay:
 * a gap after the first note spaces every later note.
 */
#include "sound/phrase.h"

#include <array>
#include <string_view>

namespace fretlore::sound {

namespace {

// Sharps only, indexed by pitch class.
constexpr std::array<std::string_view, 12> kNoteNames = {"C",  "C#", "D",  "D#", "E",  "F",
                                                         "F#", "G",  "G#", "A",  "A#", "B"};

std::string itemText(const PhraseItem& item)
{
    std::string text;
    // A delay is written only when the item has one; otherwise the parser supplies the running
    // delay, as phraseEvents does.
    if (item.delay)
        text = std::to_string(*item.delay);
    switch (item.kind) {
    case PhraseItem::Kind::Gap:
        break;
    case PhraseItem::Kind::Note:
        if (item.delay)
            text += ';';
        // A number outside the notes is written as one, which sounds nothing either way.
        if (item.value < 0 || item.value > 127)
            text += "N" + std::to_string(item.value);
        else
            text +=
                std::string(kNoteNames[static_cast<std::size_t>(item.value % 12)]) + std::to_string(item.value / 12);
        break;
    case PhraseItem::Kind::Program:
        // The lower-case i still parses, because the parser upper-cases letters.
        text += (item.delay ? ";i" : "i") + std::to_string(item.value);
        break;
    }
    if (item.length)
        text += (item.kind == PhraseItem::Kind::Gap ? ";;" : ";") + std::to_string(*item.length);
    return text;
}

} // namespace

ParsedNotes phraseEvents(const Phrase& phrase, const PlayerSettings& settings)
{
    EventTimeline timeline(settings);
    for (const PhraseItem& item : phrase) {
        ItemContent content;
        if (item.kind == PhraseItem::Kind::Note)
            content = {ItemContent::Kind::Note, item.value};
        else if (item.kind == PhraseItem::Kind::Program)
            content = {ItemContent::Kind::Program, item.value};
        // Gaps go in as content Nothing, so add takes their delay as the running delay without
        // moving the clock.
        const std::int64_t delay = item.delay ? std::int64_t{*item.delay} : timeline.runningDelay();
        const std::int64_t length = item.length ? std::int64_t{*item.length} : timeline.runningLength();
        timeline.add(delay, content, length);
    }
    return std::move(timeline).finish();
}

std::string noteString(const Phrase& phrase)
{
    std::string text;
    for (std::size_t i = 0; i < phrase.size(); ++i) {
        text += itemText(phrase[i]);
        if (i + 1 < phrase.size() || !phrase[i].length)
            text += ',';
    }
    return text;
}

Phrase strum(std::span<const int> notes, std::uint32_t spacing)
{
    Phrase phrase;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        phrase.push_back(PhraseItem::note(notes[i]));
        // The gap comes after the first note only. With the running delay starting at 0, notes
        // {40,47,52} and spacing 7 play at 0, 7 and 14.
        if (i == 0)
            phrase.push_back(PhraseItem::gap(spacing));
    }
    return phrase;
}

Phrase run(std::span<const int> notes, std::uint32_t spacing, std::uint32_t closing)
{
    // The gap comes first, so the note itself is delayed by the spacing and carries the closing
    // length.
    if (notes.size() == 1)
        return {PhraseItem::gap(spacing), PhraseItem::note(notes.front(), closing)};
    return closedStrum(notes, spacing, closing);
}

Phrase closedStrum(std::span<const int> notes, std::uint32_t spacing, std::uint32_t closing)
{
    Phrase phrase = strum(notes, spacing);
    // For a lone note the last item is the gap, so the length lands there and only sets the
    // running length for what follows.
    if (!phrase.empty())
        phrase.back().length = closing;
    return phrase;
}

Phrase pad(int program, std::span<const int> notes, std::uint32_t hold)
{
    if (notes.empty())
        return {};
    // The notes carry no delay and take the running delay, which is 0 unless something earlier set
    // it, so they start together with the program change.
    Phrase phrase{PhraseItem::program(program)};
    for (const int note : notes)
        phrase.push_back(PhraseItem::note(note));
    phrase.back().length = hold;
    return phrase;
}

Phrase operator+(Phrase a, const Phrase& b)
{
    // When the result is timed, the running delay and length left by a carry over into b.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace fretlore::sound

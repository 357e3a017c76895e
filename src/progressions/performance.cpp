/*
 * Turns a planned progression into a timed phrase for the sound player, and writes a sound stream
 * as a standard MIDI file. perform gathers events with absolute times in Timed records and drops
 * what lies before a starting beat. It then sorts the events and rewrites each time as a delay
 * from the event before. The result's chordStarts, countInTicks and length let chordAt map a
 * playing tick back to a chord index. midiFile reads a finished stream into one track, then writes
 * a header that needs the track's byte count.
 */
#include "progressions/performance.h"

#include "chords/playback.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace fretlore {

namespace {

// Ticks between the strings of a strum.
constexpr std::uint32_t kStrumSpacing = 3;
// Ticks each count-in click sounds.
constexpr std::uint32_t kClickLength = 8;

// An event at an absolute tick; delays are derived only after all events are sorted by this time.
struct Timed {
    std::uint32_t at = 0;
    sound::PhraseItem item;
};

// Writes value seven bits at a time, most significant group first, with the high bit set on every
// byte but the last. 200 splits into groups 0x48 and 0x01 and is written 0x81 0x48. A 32-bit value
// needs at most five groups, the size of groups.
void appendVariableLength(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    std::uint8_t groups[5];
    int count = 0;
    do {
        groups[count++] = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count-- > 0)
        bytes.push_back(static_cast<std::uint8_t>(groups[count] | (count > 0 ? 0x80 : 0)));
}

// Writes the low size bytes of value, most significant first: value 6 with size 4 gives 00 00 00
// 06.
void appendBigEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value, int size)
{
    for (int shift = (size - 1) * 8; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
}

} // namespace

std::string_view patternWord(ChordPattern pattern) { return pattern == ChordPattern::Strum ? "strum" : "arpeggio"; }

std::optional<ChordPattern> readPatternWord(std::string_view word)
{
    if (word == "strum")
        return ChordPattern::Strum;
    if (word == "arpeggio")
        return ChordPattern::Arpeggio;
    return std::nullopt;
}

// Counts one count-in bar, when there is one, plus every bar of the progression, in beats of its
// metre.
int performanceBeats(const PlannedProgression& plan, const PerformanceSettings& settings)
{
    const int beats = beatsPerBar(plan.progression.metre);
    return (settings.countIn ? beats : 0) + plan.progression.barCount() * beats;
}

Performance perform(const PlannedProgression& plan, const PerformanceSettings& settings, int fromBeat)
{
    // A tempo outside the allowed range throws std::out_of_range before anything is built.
    if (settings.tempo < kSlowestTempo || settings.tempo > kFastestTempo)
        throw std::out_of_range("a tempo is " + std::to_string(kSlowestTempo) + " to " + std::to_string(kFastestTempo) +
                                " beats a minute");
    // A beat gets fewer player ticks as the tempo rises: at 120 beats a minute it is 6000 / 120 =
    // 50 ticks. playerTicks scales a progression time by 50 / kProgressionTicksPerBeat and rounds
    // to the nearest tick.
    const double ticksPerBeat = 6000.0 / settings.tempo;
    const auto playerTicks = [&](int progressionTicks) {
        return static_cast<std::uint32_t>(std::lround(progressionTicks * ticksPerBeat / kProgressionTicksPerBeat));
    };

    Performance performance;
    std::vector<Timed> timed;
    const int countInBeats = settings.countIn ? beatsPerBar(plan.progression.metre) : 0;
    // The count-in sets its own program at tick 0 and clicks once per beat of one bar, the first
    // click on kCountInNote plus 5. countInTicks then shifts every chord later.
    if (settings.countIn) {
        timed.push_back({0, sound::PhraseItem::program(kCountInProgram)});
        for (int beat = 0; beat < countInBeats; ++beat)
            timed.push_back({playerTicks(beat * kProgressionTicksPerBeat),
                             sound::PhraseItem::note(kCountInNote + (beat == 0 ? 5 : 0), kClickLength)});
        performance.countInTicks = playerTicks(countInBeats * kProgressionTicksPerBeat);
    }
    // The chosen program is set where the chords begin, after the count-in's program.
    timed.push_back({performance.countInTicks, sound::PhraseItem::program(settings.program)});
    // Where the performance is taken up, on the same rounding as the events it cuts.
    fromBeat = std::max(0, fromBeat);
    // Built from the same playerTicks calls as the events, with count-in and chord parts rounded
    // apart, so an event on the starting beat lands exactly on the cut rather than a tick off.
    const std::uint32_t cut = fromBeat < countInBeats
                                  ? playerTicks(fromBeat * kProgressionTicksPerBeat)
                                  : performance.countInTicks +
                                        playerTicks((fromBeat - countInBeats) * kProgressionTicksPerBeat);

    const FretboardModel model = plan.neck.model();
    const std::uint32_t eighth = std::max<std::uint32_t>(1, playerTicks(kProgressionTicksPerBeat / 2));
    // Indexes plan.progression.chords with the index of plan.chords, so the two lists must run in
    // step. Every chord records its start, even one without a voicing or before the cut, so
    // chordStarts lines up with plan.chords; length ends as the last chord's end.
    for (std::size_t i = 0; i < plan.chords.size(); ++i) {
        const ProgressionChord& slot = plan.progression.chords[i];
        const std::uint32_t start = performance.countInTicks + playerTicks(slot.start);
        const std::uint32_t end = performance.countInTicks + playerTicks(slot.start + slot.length);
        performance.chordStarts.push_back(start);
        performance.length = end;
        const Voicing* voicing = plan.chords[i].voicing();
        // A slot without a voicing stays silent, and a chord that ends at or before the cut adds
        // nothing.
        if (!voicing || end <= cut)
            continue;
        const std::vector<int> notes = chordNotes(model, *voicing);
        if (notes.empty())
            continue;
        if (settings.pattern == ChordPattern::Strum) {
            // A chord still sounding at the cut is struck again at the cut. Each string comes 3
            // ticks after the one before and rings to the chord's end, or for 1 tick if it starts
            // at or after the end.
            const std::uint32_t struck = std::max(start, cut);
            for (std::size_t n = 0; n < notes.size(); ++n) {
                const std::uint32_t at = struck + static_cast<std::uint32_t>(n) * kStrumSpacing;
                timed.push_back({at, sound::PhraseItem::note(notes[n], end > at ? end - at : 1)});
            }
        } else {
            // Up the strings and down again, an eighth apart, each note ringing to the chord's end.
            std::vector<int> order = notes;
            // Adds the inner notes back down, leaving out both ends: notes a b c d give the cycle
            // a b c d c b, so no note repeats at the turn.
            for (std::size_t n = notes.size() - 1; n-- > 1;)
                order.push_back(notes[n]);
            // n counts every eighth from the chord's start, including those before the cut, so a
            // resumed arpeggio keeps its place in the pattern. eighth is at least 1 tick, so the
            // loop always advances.
            std::size_t n = 0;
            for (std::uint32_t at = start; at < end; at += eighth, ++n)
                if (at >= cut)
                    timed.push_back({at, sound::PhraseItem::note(order[n % order.size()], end - at)});
        }
    }
    // Starting at or past the last chord's end yields an empty performance.
    if (cut > 0) {
        if (cut >= performance.length)
            return {};
        // The sounds chosen before the beat are chosen on it; the notes before it are gone.
        std::erase_if(timed, [cut](const Timed& event) {
            return event.at < cut && event.item.kind != sound::PhraseItem::Kind::Program;
        });
        // Program changes kept from before the cut move to tick 0 and every later time shifts down
        // by cut, so the sounds in force at the starting beat are set before its first note.
        for (Timed& event : timed)
            event.at = event.at > cut ? event.at - cut : 0;
        for (std::uint32_t& start : performance.chordStarts)
            start = start > cut ? start - cut : 0;
        // The count-in ends at 0 once the cut falls in it or after it.
        performance.countInTicks = performance.countInTicks > cut ? performance.countInTicks - cut : 0;
        performance.length -= cut;
    }
    // stable_sort keeps events on the same tick in the order they were added, so a program change
    // stays ahead of notes pushed after it on that tick.
    std::stable_sort(timed.begin(), timed.end(), [](const Timed& a, const Timed& b) { return a.at < b.at; });
    std::uint32_t before = 0;
    for (Timed& event : timed) {
        // Each delay is the gap from the event before; the first one counts from tick 0.
        event.item.delay = event.at - before;
        before = event.at;
        performance.phrase.push_back(event.item);
    }
    return performance;
}

// With starts in rising order, upper_bound finds the first start after the tick, and the chord
// before it holds the tick: starts 100, 150, 200 with tick 170 give index 1. Ticks in the
// count-in, or at or past the end, give nullopt.
std::optional<std::size_t> chordAt(const Performance& performance, std::uint32_t tick)
{
    if (tick < performance.countInTicks || tick >= performance.length || performance.chordStarts.empty())
        return std::nullopt;
    const auto after = std::upper_bound(performance.chordStarts.begin(), performance.chordStarts.end(), tick);
    return static_cast<std::size_t>(after - performance.chordStarts.begin()) - 1;
}

std::vector<std::uint8_t> midiFile(const sound::StreamBuffer& stream)
{
    std::vector<std::uint8_t> track;
    // 500 000 µs a quarter: 120 beats a minute.
    appendVariableLength(track, 0);
    for (const std::uint8_t byte : {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20})
        track.push_back(byte);
    // pending carries the deltas of events that write nothing, so the next written event keeps the
    // total time; the last pending delta goes on the end-of-track event.
    std::uint32_t pending = 0;
    for (const sound::StreamEvent& event : stream) {
        pending += event.delta;
        const sound::ChannelMessage message = sound::decodeWord(event.word);
        if (message.kind == sound::MessageKind::None)
            continue;
        appendVariableLength(track, pending);
        pending = 0;
        const int status = sound::statusOf(event.word);
        track.push_back(static_cast<std::uint8_t>(status));
        track.push_back(static_cast<std::uint8_t>(message.data1));
        // In MIDI, program change and channel pressure carry one data byte; every other message
        // kind written here carries two.
        const bool twoBytes =
            message.kind != sound::MessageKind::ProgramChange && message.kind != sound::MessageKind::ChannelPressure;
        if (twoBytes)
            track.push_back(static_cast<std::uint8_t>(message.data2));
    }
    appendVariableLength(track, pending);
    for (const std::uint8_t byte : {0xFF, 0x2F, 0x00})
        track.push_back(byte);

    // Built after the track, because the track chunk's length field needs the finished track's
    // size.
    std::vector<std::uint8_t> file = {'M', 'T', 'h', 'd'};
    appendBigEndian(file, 6, 4);
    appendBigEndian(file, 0, 2);  // format 0
    appendBigEndian(file, 1, 2);  // one track
    appendBigEndian(file, 50, 2); // ticks a quarter
    for (const char c : {'M', 'T', 'r', 'k'})
        file.push_back(static_cast<std::uint8_t>(c));
    appendBigEndian(file, static_cast<std::uint32_t>(track.size()), 4);
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

} // namespace fretlore

/*
 * Parses note strings into time-ordered lists of program changes, note ons and note offs, and
 * builds the same kind of list for a single note. parseNoteString drops spaces, upper-cases
 * letters and splits the text at commas. It rewrites each item as delay;note;duration, filling
 * empty fields from the running delay, running length and running octave, then hands the resolved
 * numbers to an EventTimeline. EventTimeline::add keeps the running values, the clock and the
 * chord flag and pushes the events; finish orders them with sortListEvents. Settings pass through
 * clamped before use, so every ranged property is inside its range.
 */
#include "sound/note_string.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace fretlore::sound {

namespace {

// Blanks and control characters, as trimmed around the string and around each item.
bool isTrimmed(char c) { return static_cast<unsigned char>(c) <= 0x20; }

// Cuts every byte up to 0x20 from both ends, so tabs and line breaks go as well as spaces.
std::string_view trim(std::string_view s)
{
    while (!s.empty() && isTrimmed(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isTrimmed(s.back()))
        s.remove_suffix(1);
    return s;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A number field: an optional sign and decimal digits. Values beyond 32 unsigned bits are not
// numbers, which keeps every tick count of a stream inside the 32-bit delta of a stream event.
std::optional<std::int64_t> toNumber(std::string_view s)
{
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty())
        return std::nullopt;
    std::int64_t value = 0;
    for (char c : s) {
        if (!isDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
        // Checked after every digit, so a long digit string is refused before the value can grow
        // further; "4294967296" fails at its last digit.
        if (value > 0xFFFFFFFFLL)
            return std::nullopt;
    }
    // The sign is applied after the range check, so "-4294967295" is still accepted.
    return negative ? -value : value;
}

// "as an integer, -1 if it is not one"
std::int64_t numberOr(std::string_view s, std::int64_t fallback)
{
    auto v = toNumber(s);
    return v ? *v : fallback;
}

struct NameEntry {
    std::string_view name;
    int pitchClass;
};

// Sharps are written with # or +, flats with -, so "C#", "C+" and "D-" all give 1. Only these 22
// names are known: "E#" or "B+" give -1.
constexpr std::array<NameEntry, 22> kNoteNames = {{
    {"C", 0},  {"C+", 1}, {"C#", 1},  {"D-", 1},  {"D", 2},   {"D+", 3}, {"D#", 3}, {"E-", 3},
    {"E", 4},  {"F", 5},  {"F+", 6},  {"F#", 6},  {"G-", 6},  {"G", 7},  {"G+", 8}, {"G#", 8},
    {"A-", 8}, {"A", 9},  {"A+", 10}, {"A#", 10}, {"B-", 10}, {"B", 11},
}};

int clampInt(int v, int lo, int hi) { return std::clamp(v, lo, hi); }

} // namespace

// duration, loops and sustain are returned as given; only the int fields are bounded.
PlayerSettings clamped(PlayerSettings s)
{
    s.volume = clampInt(s.volume, 0, 100);
    s.pan = clampInt(s.pan, -100, 100);
    s.reverb = clampInt(s.reverb, 0, 100);
    s.chorus = clampInt(s.chorus, 0, 100);
    s.modulation = clampInt(s.modulation, 0, 100);
    s.pitchBend = clampInt(s.pitchBend, -120, 120);
    s.pitchBendDelay = clampInt(s.pitchBendDelay, 0, 100);
    s.pitchBendDuration = clampInt(s.pitchBendDuration, 0, 100);
    s.octave = clampInt(s.octave, 0, 10);
    s.instrument = clampInt(s.instrument, 0, kLastInstrument);
    s.channel = clampInt(s.channel, 0, 15);
    s.note = clampInt(s.note, 0, 11);
    return s;
}

// Linear search with exact matching, so lower-case names give -1; the parser upper-cases its text
// before calling this.
int pitchClassOfName(std::string_view name)
{
    for (const auto& entry : kNoteNames)
        if (entry.name == name)
            return entry.pitchClass;
    return -1;
}

void sortListEvents(std::vector<ListEvent>& events)
{
    // Each event is paired with a rank, and stable_sort on (time, rank) keeps the input order
    // among events with equal time and rank.
    struct Keyed {
        ListEvent event;
        int rank;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        const ListEvent& e = events[i];
        // Note ons take rank 2, so at equal times they follow program changes (0) and ordinary
        // note offs (1).
        int rank = 2;
        if (e.kind == ListEventKind::ProgramChange) {
            rank = 0;
        } else if (e.kind == ListEventKind::NoteOff) {
            rank = 1;
            // The off of a zero-length note must not overtake its own on.
            if (i > 0) {
                // add and singleNoteEvents push a note's on and off next to each other, so a
                // zero-length note's on is the event just before its off. With both at tick 30
                // they get ranks 2 and 3 and stay in that order.
                const ListEvent& prev = events[i - 1];
                if (prev.kind == ListEventKind::NoteOn && prev.time == e.time && prev.value == e.value &&
                    prev.channel == e.channel)
                    rank = 3;
            }
        }
        keyed.push_back({e, rank});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.event.time != b.event.time)
            return a.event.time < b.event.time;
        return a.rank < b.rank;
    });
    for (std::size_t i = 0; i < events.size(); ++i)
        events[i] = keyed[i].event;
}

// runningLength_ starts at the clamped duration, so notes without a length field last that long.
// eventChannel_ reads channelIsDrum_, which is set first only because it is declared before it in
// the class. A drum-sound instrument sends notes to the drum channel from the start.
EventTimeline::EventTimeline(const PlayerSettings& rawSettings)
    : settings_(clamped(rawSettings)), runningLength_(settings_.duration),
      channelIsDrum_(settings_.channel == kDrumChannel),
      eventChannel_((isDrumSound(settings_.instrument) || channelIsDrum_) ? kDrumChannel : settings_.channel),
      drumSound_(settings_.instrument)
{}

void EventTimeline::add(std::int64_t delay, ItemContent content, std::int64_t length)
{
    // A negative delay marks a field that was not a number. It leaves the running delay as it was,
    // but, being non-zero, it still clears the chord flag.
    if (delay >= 0)
        runningDelay_ = delay;
    if (delay != 0)
        result_.chord = false;
    // A length of 0 neither replaces the running length nor counts in the chord test, so such an
    // item plays with the running length.
    if (length > 0) {
        // The chord flag survives only while every positive length equals the first one seen: 150
        // then 150 keeps it, 150 then 100 clears it.
        if (earlierLength_ >= 0 && earlierLength_ != length)
            result_.chord = false;
        earlierLength_ = length;
        runningLength_ = length;
    }

    const bool validInstrument =
        content.kind == ItemContent::Kind::Program && content.value >= 0 && content.value <= kLastInstrument;
    const bool validNote = content.kind == ItemContent::Kind::Note && content.value >= 0 && content.value <= 127;
    // Invalid items return here after updating the running values. A bare number therefore still
    // sets the delay for later items, but the clock does not move.
    if (delay < 0 || length < 0 || !(validInstrument || validNote))
        return;

    // The clock moves by the running delay for each valid item. After a bare "7", three notes land
    // at 7, 14 and 21.
    clock_ += runningDelay_;
    const int n = static_cast<int>(content.value);
    if (validInstrument) {
        // On the drum channel a program change is dropped, though the clock has already moved.
        if (channelIsDrum_)
            return;
        // From kFirstDrumSound on, a program is a drum sound. The change goes to the drum channel,
        // and later notes follow it there with this sound as their value until a lower program
        // returns them to the settings' channel.
        if (n < kFirstDrumSound) {
            result_.events.push_back({clock_, ListEventKind::ProgramChange, n, settings_.channel});
            eventChannel_ = settings_.channel;
        } else {
            result_.events.push_back({clock_, ListEventKind::ProgramChange, n, kDrumChannel});
            drumSound_ = n;
            eventChannel_ = kDrumChannel;
        }
    } else {
        // Notes redirected to the drum channel carry the drum sound instead of their number. When
        // the settings' channel is itself the drum channel, the note number is kept.
        const int value = (eventChannel_ == kDrumChannel && !channelIsDrum_) ? drumSound_ : n;
        result_.events.push_back({clock_, ListEventKind::NoteOn, value, eventChannel_});
        // The off sits at clock plus running length; it is put in place by the sort in finish.
        result_.events.push_back({clock_ + runningLength_, ListEventKind::NoteOff, value, eventChannel_});
    }
}

// Rvalue-qualified because result_ is moved out, leaving the timeline used up.
ParsedNotes EventTimeline::finish() &&
{
    sortListEvents(result_.events);
    return std::move(result_);
}

ParsedNotes parseNoteString(std::string_view input, const PlayerSettings& rawSettings)
{
    EventTimeline timeline(rawSettings);

    std::string text;
    for (char c : trim(input)) {
        // Only the space character is dropped here; other blanks remain and are trimmed around
        // each item.
        if (c == ' ')
            continue;
        // ASCII letters only; other bytes pass unchanged.
        text.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }

    int runningOctave = clamped(rawSettings).octave;
    std::string_view rest = text;
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        std::string_view raw = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        // Empty items, such as the middle of "C,,D", are skipped.
        if (raw.empty())
            continue;
        const std::string_view trimmed = trim(raw);
        // An item left empty by trimming, made only of control characters, ends the parse, so
        // later items make no events.
        if (trimmed.empty())
            break;

        // Normalise to delay;note;duration.
        std::string item(trimmed);
        // An item starting with neither a digit nor ';' has no delay field, so ';' is put in
        // front: "E4;150" becomes ";E4;150".
        if (!isDigit(item.front()) && item.front() != ';')
            item.insert(0, ";");
        // An empty delay field takes the running delay as text, giving e.g. "0;E4;150".
        if (item.front() == ';')
            item.insert(0, std::to_string(timeline.runningDelay()));
        // A bare number "7" is padded to "7;;" and then gets the running length, e.g. "7;;50". Its
        // empty note field makes no event, so it only sets the delay.
        while (std::count(item.begin(), item.end(), ';') < 2)
            item.push_back(';');
        if (item.back() == ';')
            item += std::to_string(timeline.runningLength());

        // Separators beyond the second stay in the duration field, which then fails to parse and
        // gives -1.
        const auto first = item.find(';');
        const auto second = item.find(';', first + 1);
        const std::string_view itemView = item;
        const std::string_view delayField = itemView.substr(0, first);
        const std::string_view noteField = itemView.substr(first + 1, second - first - 1);
        const std::string_view durationField = itemView.substr(second + 1);

        ItemContent content;
        // A lone "I" is too short for this branch and reaches the name lookup, which finds
        // nothing. Out-of-range numbers are passed on and rejected by add.
        if (noteField.size() >= 2 && noteField.front() == 'I') {
            content = {ItemContent::Kind::Program, numberOr(noteField.substr(1), -1)};
        } else if (noteField.size() >= 2 && noteField.front() == 'N') {
            content = {ItemContent::Kind::Note, numberOr(noteField.substr(1), -1)};
        } else {
            std::string field(noteField);
            // A name without a trailing digit gets the running octave: with octave 4, "C#" becomes
            // "C#4".
            if (field.size() <= 1 || !isDigit(field.back()))
                field += std::to_string(runningOctave);
            // The name is one character when a digit follows it, else two. "E3" splits into "E"
            // and "3", "C#10" into "C#" and "10", giving 3*12+4 = 40 and 10*12+1 = 121.
            const std::size_t nameLength = (field.size() >= 2 && isDigit(field[1])) ? 1 : 2;
            const std::string_view fieldView = field;
            const std::string_view name = fieldView.substr(0, std::min(nameLength, field.size()));
            const std::string_view octaveText = fieldView.substr(std::min(nameLength, field.size()));
            const auto octave = toNumber(octaveText);
            const int pitchClass = pitchClassOfName(name);
            if (octave && *octave >= 0 && *octave <= 10 && pitchClass >= 0) {
                content = {ItemContent::Kind::Note, *octave * 12 + pitchClass};
                // The octave becomes the running octave for any name that resolved, even when the
                // note number passes 127 and add later drops it.
                runningOctave = static_cast<int>(*octave);
            }
        }
        // Delay or duration fields that do not parse become -1, which makes add produce no event.
        timeline.add(numberOr(delayField, -1), content, numberOr(durationField, -1));
    }
    return std::move(timeline).finish();
}

ParsedNotes singleNoteEvents(int note, const PlayerSettings& rawSettings)
{
    // A drum-sound instrument on a non-drum channel plays that sound on the drum channel and
    // ignores note; on the drum channel itself no program change is sent. With duration 0, on and
    // off share tick 0, and the sort keeps the off last.
    const PlayerSettings settings = clamped(rawSettings);
    note = std::clamp(note, 0, 127);
    ParsedNotes result;
    const std::int64_t off = settings.duration;
    const bool channelIsDrum = settings.channel == kDrumChannel;
    if (isDrumSound(settings.instrument) && !channelIsDrum) {
        result.events.push_back({0, ListEventKind::ProgramChange, settings.instrument, kDrumChannel});
        result.events.push_back({0, ListEventKind::NoteOn, settings.instrument, kDrumChannel});
        result.events.push_back({off, ListEventKind::NoteOff, settings.instrument, kDrumChannel});
    } else {
        if (!channelIsDrum)
            result.events.push_back({0, ListEventKind::ProgramChange, settings.instrument, settings.channel});
        result.events.push_back({0, ListEventKind::NoteOn, note, settings.channel});
        result.events.push_back({off, ListEventKind::NoteOff, note, settings.channel});
    }
    sortListEvents(result.events);
    return result;
}

} // namespace fretlore::sound
